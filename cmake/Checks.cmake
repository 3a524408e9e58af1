# Checks of the sources, the documentation and the manual page, one target
# each, for example `cmake --build --preset default --target check-format`,
# and `fix-format`, which lays the sources out. Every target exists whether
# or not its tool is installed; without the tool it fails, naming the Debian
# package to install.

# Adds the target `name`, which runs `command` (a list) in the source folder
# when every program in `programs` was found, and otherwise fails, asking for
# `packages`.
function(power_add_check name)
  cmake_parse_arguments(PARSE_ARGV 1 check "" "" "PROGRAMS;PACKAGES;COMMAND")
  foreach(program IN LISTS check_PROGRAMS)
    if(NOT ${program})
      string(REPLACE ";" " " packages "${check_PACKAGES}")
      add_custom_target(
        ${name}
        COMMAND "${CMAKE_COMMAND}" -E echo
                "${name}: a tool is missing; install it with: apt-get install ${packages}"
        COMMAND "${CMAKE_COMMAND}" -E false
        VERBATIM)
      return()
    endif()
  endforeach()
  add_custom_target(${name} COMMAND ${check_COMMAND} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)
endfunction()

find_program(POWER_CLANG_FORMAT clang-format)
find_program(POWER_CLANG_TIDY clang-tidy)
find_program(POWER_CPPCHECK cppcheck)
find_program(POWER_MANDOC mandoc)
find_program(POWER_MAN man)
find_program(POWER_CODESPELL codespell)

# The program's own sources, as its targets list them.
get_target_property(pow_sources power_pow SOURCES)
get_target_property(main_sources power SOURCES)
set(program_sources ${main_sources} ${pow_sources})

file(GLOB all_sources CONFIGURE_DEPENDS
     RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/tests/*.[ch]pp" "${PROJECT_SOURCE_DIR}/bench/*.[ch]pp")

power_add_check(
  check-format PROGRAMS POWER_CLANG_FORMAT PACKAGES clang-format
  COMMAND "${POWER_CLANG_FORMAT}" --dry-run --Werror ${all_sources})
power_add_check(
  fix-format PROGRAMS POWER_CLANG_FORMAT PACKAGES clang-format
  COMMAND "${POWER_CLANG_FORMAT}" -i ${all_sources})

# clang-tidy reads this build's compile commands; the flags that only GCC
# knows are passed over, not reported. Its count of the warnings it kept out
# of sight (those of system headers) is not a finding, so it is left out of
# the output.
power_add_check(
  check-tidy PROGRAMS POWER_CLANG_TIDY PACKAGES clang-tidy
  COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=${POWER_CLANG_TIDY}" -D "BUILD_DIR=${PROJECT_BINARY_DIR}"
          -D "SOURCES=${program_sources}" -P "${PROJECT_SOURCE_DIR}/cmake/RunClangTidy.cmake")

power_add_check(
  check-cppcheck PROGRAMS POWER_CPPCHECK PACKAGES cppcheck
  COMMAND "${POWER_CPPCHECK}" --enable=warning,performance,portability --std=c++20
          --error-exitcode=1 --inline-suppr --quiet -I src ${program_sources})

power_add_check(
  check-man PROGRAMS POWER_MANDOC POWER_MAN PACKAGES mandoc man-db
  COMMAND "${CMAKE_COMMAND}" -D "MANDOC=${POWER_MANDOC}" -D "MAN=${POWER_MAN}"
          -D "PAGE=man/power.1" -D "VERSION=${PROJECT_VERSION}"
          -P "${PROJECT_SOURCE_DIR}/cmake/CheckManPage.cmake")

# Every text of the project that a person wrote. `Nd`, the manual page's
# macro for its one-line description, is a word to codespell.
file(GLOB_RECURSE texts CONFIGURE_DEPENDS
     RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src/*" "${PROJECT_SOURCE_DIR}/tests/*"
     "${PROJECT_SOURCE_DIR}/bench/*" "${PROJECT_SOURCE_DIR}/cmake/*" "${PROJECT_SOURCE_DIR}/man/*"
     "${PROJECT_SOURCE_DIR}/.ci/*")
list(APPEND texts CMakeLists.txt CMakePresets.json README.md HACKING.md .clang-format .clang-tidy)
power_add_check(
  check-spelling PROGRAMS POWER_CODESPELL PACKAGES codespell
  COMMAND "${POWER_CODESPELL}" --ignore-words-list=nd ${texts})
