# cmake -D PROGRAM=.../power.exe -D VERSION=1.2.3 -D DESCRIPTION=... -D VENDOR=... -D YEAR=2026
#       -D TEMPLATE=.../power.rc.in -D RC=windres -D SCRATCH=DIR -P version-resource.cmake
# The Windows program carries its version resource: the fixed version
# numbers, the strings that Explorer's properties show, each as a String
# entry of UTF-16 key and value, and a Translation that names the language
# and code page of the strings' block. The same is checked of TEMPLATE,
# configured at a version whose three parts differ and compiled by RC, so
# that parts given in the wrong order show.
cmake_minimum_required(VERSION 3.25)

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

function(check_version_resource file version)
  file(READ "${file}" program HEX)
  string(REPLACE "." ";" numbers "${version}")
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
    message(FATAL_ERROR "${file} has no fixed version ${version} in a version resource")
  endif()

  set(strings
      "CompanyName=${VENDOR}" "FileDescription=${DESCRIPTION}" "FileVersion=${version}"
      "ProductName=power" "ProductVersion=${version}" "OriginalFilename=power.exe")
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
      message(FATAL_ERROR "${file}'s version resource does not say ${key} \"${value}\"")
    endif()
  endforeach()

  # The copyright line names the vendor, and must not claim a licence that has
  # not been chosen.
  utf16_hex(copyright_hex "LegalCopyright")
  utf16_hex(holder_hex "Copyright ${YEAR} ${VENDOR}.")
  utf16_hex(no_licence_hex "No licence has been chosen")
  if(NOT program MATCHES "${copyright_hex}0000(0000)?[0-9a-f]*${holder_hex}[0-9a-f]*${no_licence_hex}")
    message(FATAL_ERROR "${file}'s version resource does not give ${VENDOR} the copyright of ${YEAR}, "
                        "or does not say that no licence has been chosen")
  endif()

  # The Translation's language and code page, each 16 bits in little-endian
  # order, must be those that name the block of strings, as "040904B0".
  utf16_hex(translation_hex "Translation")
  string(REPEAT "[0-9a-f]" 8 four_bytes)
  if(NOT program MATCHES "${translation_hex}0000(0000)?(${four_bytes})")
    message(FATAL_ERROR "${file}'s version resource has no Translation")
  endif()
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\2\\1\\4\\3" block_name "${CMAKE_MATCH_2}")
  string(TOUPPER "${block_name}" block_name)
  utf16_hex(string_file_info_hex "StringFileInfo")
  utf16_hex(block_name_hex "${block_name}")
  # Between them, the string table's lengths and type.
  string(REPEAT "[0-9a-f]" 12 table_header)
  if(NOT program MATCHES "${string_file_info_hex}0000(0000)?${table_header}${block_name_hex}0000")
    message(FATAL_ERROR "${file}'s version resource has no block of strings named ${block_name}, "
                        "as its Translation says")
  endif()
endfunction()

check_version_resource("${PROGRAM}" "${VERSION}")

# The template at a version whose parts all differ, with this build's vendor
# and description.
set(PROJECT_VERSION 2.4.7)
set(PROJECT_VERSION_MAJOR 2)
set(PROJECT_VERSION_MINOR 4)
set(PROJECT_VERSION_PATCH 7)
set(CPACK_PACKAGE_VENDOR "${VENDOR}")
set(POWER_COPYRIGHT_YEAR "${YEAR}")
set(PROJECT_DESCRIPTION "${DESCRIPTION}")
file(REMOVE_RECURSE "${SCRATCH}")
configure_file("${TEMPLATE}" "${SCRATCH}/power.rc" @ONLY)
execute_process(COMMAND "${RC}" --output-format=res -i "${SCRATCH}/power.rc" -o "${SCRATCH}/power.res"
                COMMAND_ERROR_IS_FATAL ANY)
check_version_resource("${SCRATCH}/power.res" "${PROJECT_VERSION}")
