# cmake -D VERSION=1.0.0 -D "FILES=README.md;BUILDING.md;..." -P check-version.cmake
# Every name of a package, or of its top folder, that FILES give carries
# VERSION, the version of project() in CMakeLists.txt: a document that
# names power-X.Y.Z, power_X.Y.Z-1_... or power-X.Y.Z-1.... fails where X.Y.Z
# is another. First shown a text that names another version, which it must
# find.
cmake_minimum_required(VERSION 3.25)

# Each "FILE: NAME" of `text`, from the file named `file`, whose version is
# not VERSION, added to `differing`.
function(find_other_versions file text)
  string(REGEX MATCHALL "power[-_][0-9]+\\.[0-9]+\\.[0-9]+" names "${text}")
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^power[-_]" "" version "${name}")
    if(NOT version STREQUAL VERSION)
      list(APPEND differing "${file}: ${name}")
    endif()
  endforeach()
  set(differing "${differing}" PARENT_SCOPE)
endfunction()

set(differing)
find_other_versions(control "unpack `power-${VERSION}-win64.zip`, or `power_9.9.9-1_amd64.deb`")
if(NOT differing STREQUAL "control: power_9.9.9")
  message(FATAL_ERROR "the check of the documents' version does not find another one: '${differing}'")
endif()

set(differing)
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  find_other_versions("${file}" "${text}")
endforeach()
if(differing)
  list(JOIN differing "\n  " differing)
  message(FATAL_ERROR "These name another version than project()'s, ${VERSION}:\n  ${differing}")
endif()
