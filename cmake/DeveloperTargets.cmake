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

find_program(POWER_CLANG_FORMAT_19 clang-format-19)
find_program(POWER_MANDOC mandoc)
find_program(POWER_MAN man)
find_program(POWER_CODESPELL codespell)
find_program(POWER_LINTIAN lintian)
find_program(POWER_RPMLINT rpmlint)
find_program(POWER_LLVM_MCA llvm-mca-19)
find_program(POWER_LLVM_OBJDUMP llvm-objdump-19)
find_program(POWER_CLANG_19 clang-19)
find_program(POWER_PYTHON python3)

# Every C++ source of the project. The folders are read when the build is
# configured; a new file comes with a change to a CMakeLists.txt, which
# configures it again.
file(GLOB all_sources RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/tests/*.[ch]pp" "${PROJECT_SOURCE_DIR}/tests/arch/*/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/tests/support/*.[ch]pp" "${PROJECT_SOURCE_DIR}/tests/controls/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/src/arch/*/*.[ch]pp" "${PROJECT_SOURCE_DIR}/src/arch/*/*.inc"
     "${PROJECT_SOURCE_DIR}/bench/*.[ch]pp" "${PROJECT_SOURCE_DIR}/bench/controls/*.[ch]pp")

power_add_check(
  check-format PROGRAMS POWER_CLANG_FORMAT_19 PACKAGES clang-format-19
  COMMAND "${POWER_CLANG_FORMAT_19}" --dry-run --Werror ${all_sources})
power_add_check(
  fix-format PROGRAMS POWER_CLANG_FORMAT_19 PACKAGES clang-format-19
  COMMAND "${POWER_CLANG_FORMAT_19}" -i ${all_sources})

power_add_check(
  check-man PROGRAMS POWER_MANDOC POWER_MAN PACKAGES mandoc man-db
  COMMAND "${CMAKE_COMMAND}" -D "MANDOC=${POWER_MANDOC}" -D "MAN=${POWER_MAN}"
          -D "PAGE=man/power.1" -D "VERSION=${PROJECT_VERSION}"
          -P "${PROJECT_SOURCE_DIR}/cmake/scripts/lint-man-page.cmake")

if(NOT WIN32)
  power_add_check(
    check-package PROGRAMS POWER_LINTIAN POWER_RPMBUILD POWER_RPMLINT PACKAGES lintian rpm rpmlint
    COMMAND "${CMAKE_COMMAND}" -D "CPACK=${CMAKE_CPACK_COMMAND}"
            -D "CPACK_CONFIG=${PROJECT_BINARY_DIR}/CPackConfig.cmake"
            -D "SCRATCH=${PROJECT_BINARY_DIR}/check-package" -D "LINTIAN=${POWER_LINTIAN}"
            -D "RPMLINT=${POWER_RPMLINT}" -D "RPMLINT_CONFIG=${PROJECT_SOURCE_DIR}/cmake/packaging/rpmlint.toml"
            -P "${PROJECT_SOURCE_DIR}/cmake/scripts/lint-packages.cmake")
  add_dependencies(check-package power)
endif()

# The loop of each copy, as each platform's preset builds it, simulated on
# the CPU models that would run it, against each model's limit; this build
# is the default preset's, and the script's other presets are configured and
# built in their own folders where need be (bench/README.md tells how it
# measures). The copy that each model runs is the one that the
# architecture's table of CPUs names (tests/arch/NAME/cpus.txt), which each
# build's unit tests hold to pow's rule.
power_add_check(
  check-throughput PROGRAMS POWER_LLVM_MCA POWER_LLVM_OBJDUMP POWER_CLANG_19 POWER_PYTHON
  PACKAGES llvm-19 clang-19 python3
  COMMAND "${POWER_PYTHON}" bench/check_throughput.py "--mca=${POWER_LLVM_MCA}"
          "--objdump=${POWER_LLVM_OBJDUMP}" "--clang=${POWER_CLANG_19}"
          "--library=default=$<TARGET_FILE:power_pow>"
          --readme=bench/README.md)
add_dependencies(check-throughput power_pow)

# The documents name the packages of this version (HACKING.md's release
# checklist).
power_add_check(
  check-version
  COMMAND "${CMAKE_COMMAND}" -D "VERSION=${PROJECT_VERSION}"
          -D "FILES=README.md;BUILDING.md;HACKING.md;bench/README.md;man/power.1"
          -P "${PROJECT_SOURCE_DIR}/cmake/scripts/check-version.cmake")

# Every text of the project that a person wrote. `Nd`, the manual page's
# macro for its one-line description, is a word to codespell.
file(GLOB_RECURSE texts
     RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src/*" "${PROJECT_SOURCE_DIR}/tests/*"
     "${PROJECT_SOURCE_DIR}/bench/*" "${PROJECT_SOURCE_DIR}/cmake/*" "${PROJECT_SOURCE_DIR}/man/*"
     "${PROJECT_SOURCE_DIR}/.ci/*")
list(APPEND texts CMakeLists.txt CMakePresets.json README.md BUILDING.md HACKING.md .clang-format .clang-tidy)
power_add_check(
  check-spelling PROGRAMS POWER_CODESPELL PACKAGES codespell
  COMMAND "${POWER_CODESPELL}" --ignore-words-list=nd ${texts})
