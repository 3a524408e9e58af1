# cmake -D PROGRAM=.../power.exe -D VERSION=1.2.3 -D DESCRIPTION=... -D VENDOR=...
#       -P version-resource.cmake
# The Windows program carries its version resource: the fixed version
# numbers, and the strings that Explorer's properties show, each as a
# String entry of UTF-16 key and value.
file(READ "${PROGRAM}" program HEX)

function(utf16_hex variable text)
  string(HEX "${text}" bytes)
  string(REGEX REPLACE "(..)" "\\100" utf16 "${bytes}")
  set(${variable} "${utf16}" PARENT_SCOPE)
endfunction()

# A 32-bit number as its four bytes in little-endian order, in hex.
function(little_endian_hex variable number)
  set(bytes "")
  foreach(shift IN ITEMS 0 8 16 24)
    math(EXPR byte "(${number} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${byte}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    if(length EQUAL 1)
      set(digits "0${digits}")
    endif()
    string(APPEND bytes "${digits}")
  endforeach()
  set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

string(REPLACE "." ";" numbers "${VERSION}")
list(GET numbers 0 major)
list(GET numbers 1 minor)
list(GET numbers 2 patch)
math(EXPR most "(${major} << 16) | ${minor}")
math(EXPR least "${patch} << 16")
little_endian_hex(most_hex ${most})
little_endian_hex(least_hex ${least})
# VS_FIXEDFILEINFO: its signature, its structure's version, then the file's
# version and the product's, each as two numbers.
set(fixed "bd04effe00000100${most_hex}${least_hex}${most_hex}${least_hex}")
if(NOT program MATCHES "${fixed}")
  message(FATAL_ERROR "${PROGRAM} has no fixed version ${VERSION} in a version resource")
endif()

set(strings
    "CompanyName=${VENDOR}" "FileDescription=${DESCRIPTION}" "FileVersion=${VERSION}"
    "ProductName=power" "ProductVersion=${VERSION}" "OriginalFilename=power.exe")
foreach(entry IN LISTS strings)
  string(FIND "${entry}" "=" equals)
  string(SUBSTRING "${entry}" 0 ${equals} key)
  math(EXPR value_start "${equals} + 1")
  string(SUBSTRING "${entry}" ${value_start} -1 value)
  utf16_hex(key_hex "${key}")
  utf16_hex(value_hex "${value}")
  # The key and its terminating zero, padding to a 32-bit boundary, the value
  # and its zero.
  if(NOT program MATCHES "${key_hex}0000(0000)?${value_hex}0000")
    message(FATAL_ERROR "${PROGRAM}'s version resource does not say ${key} \"${value}\"")
  endif()
endforeach()

# The copyright line names the vendor, and must not claim a licence that has
# not been chosen.
utf16_hex(copyright_hex "LegalCopyright")
utf16_hex(holder_hex " ${VENDOR}.")
utf16_hex(no_licence_hex "No licence has been chosen")
if(NOT program MATCHES "${copyright_hex}0000(0000)?[0-9a-f]*${holder_hex}[0-9a-f]*${no_licence_hex}")
  message(FATAL_ERROR "${PROGRAM}'s version resource does not give ${VENDOR} the copyright, "
                      "or does not say that no licence has been chosen")
endif()
