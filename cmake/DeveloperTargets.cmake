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
find_program(POWER_CLANG_TIDY_19 clang-tidy-19)
find_program(POWER_RUN_CLANG_TIDY_19 run-clang-tidy-19)
find_program(POWER_CPPCHECK cppcheck)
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
     "${PROJECT_SOURCE_DIR}/tests/support/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/src/arch/*/*.[ch]pp" "${PROJECT_SOURCE_DIR}/src/arch/*/*.inc"
     "${PROJECT_SOURCE_DIR}/bench/*.[ch]pp" "${PROJECT_SOURCE_DIR}/bench/controls/*.[ch]pp")
set(translation_units ${all_sources})
list(FILTER translation_units INCLUDE REGEX "\\.cpp$")

power_add_check(
  check-format PROGRAMS POWER_CLANG_FORMAT_19 PACKAGES clang-format-19
  COMMAND "${POWER_CLANG_FORMAT_19}" --dry-run --Werror ${all_sources})
power_add_check(
  fix-format PROGRAMS POWER_CLANG_FORMAT_19 PACKAGES clang-format-19
  COMMAND "${POWER_CLANG_FORMAT_19}" -i ${all_sources})

# The sources whose code differs by configuration, and that every
# configuration builds, and each architecture's own.
set(branch_sources)
foreach(source IN LISTS translation_units)
  file(STRINGS "${PROJECT_SOURCE_DIR}/${source}" branches REGEX "^#(if|elif)")
  if((branches AND source MATCHES "^(src|tests)/") OR source MATCHES "^(src|tests)/arch/")
    list(APPEND branch_sources "${source}")
  endif()
endforeach()

# The static checks of one build's compile commands, `build`, which `macros`
# writes beside them (the compiler's own predefined macros, which cppcheck
# does not know), as the targets check-tidy`suffix` and
# check-cppcheck`suffix`. clang-tidy reads those of `sources` that the build
# compiles, and the headers through them; cppcheck every source of the
# project that it compiles. Each fails where the build compiles none of
# them, so that a configuration whose compile commands went unread shows.
function(power_add_static_checks suffix build macros)
  power_add_check(
    check-tidy${suffix} PROGRAMS POWER_CLANG_TIDY_19 POWER_RUN_CLANG_TIDY_19 PACKAGES clang-tidy-19
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=${POWER_CLANG_TIDY_19}" -D "DRIVER=${POWER_RUN_CLANG_TIDY_19}"
            -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "BUILD=${build}" -D "SOURCES=${ARGN}"
            -P "${PROJECT_SOURCE_DIR}/cmake/scripts/run-clang-tidy.cmake")
  power_add_check(
    check-cppcheck${suffix} PROGRAMS POWER_CPPCHECK PACKAGES cppcheck
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=${POWER_CPPCHECK}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
            -D "BUILD=${build}" -P "${PROJECT_SOURCE_DIR}/cmake/scripts/run-cppcheck.cmake")
  add_dependencies(check-tidy${suffix} ${macros})
  add_dependencies(check-cppcheck${suffix} ${macros})
endfunction()

# This build's: clang-tidy-19 on every C++ source that it compiles, with the
# checks and the naming of .clang-tidy; cppcheck with GoogleTest's macros,
# whose sources must pass Debian 12's 2.10 and Debian 13's 2.17.
add_custom_target(
  static-check-macros
  COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "BUILD=${PROJECT_BINARY_DIR}"
          -P "${PROJECT_SOURCE_DIR}/cmake/scripts/configure-for-static-checks.cmake"
  VERBATIM)
power_add_static_checks("" "${PROJECT_BINARY_DIR}" static-check-macros ${translation_units})

# The configurations whose code differs from this build's, which CI's
# static checks read too (`check-branches`): each architecture's, as the
# presets of its folder's static-checks.cmake build it (x86's also the CPU
# asked by CPUID, and Windows). Each preset is configured again in its own
# folder, build-PRESET (CMakePresets.json's `base`), with that platform's
# compilers (BUILDING.md names them), and the checks read the sources with
# branches there; where its workflow has run, they read what it built.
set(power_branch_presets)
file(GLOB architectures LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/src/arch/*")
foreach(architecture IN LISTS architectures)
  if(NOT EXISTS "${architecture}/static-checks.cmake")
    message(FATAL_ERROR "${architecture} has no static-checks.cmake, which names the presets whose "
                        "builds the static checks read for its code")
  endif()
  unset(power_static_check_presets)
  include("${architecture}/static-checks.cmake")
  if(NOT power_static_check_presets)
    message(FATAL_ERROR "${architecture}/static-checks.cmake names no preset")
  endif()
  list(APPEND power_branch_presets ${power_static_check_presets})
endforeach()
add_custom_target(check-branches)
foreach(preset IN LISTS power_branch_presets)
  set(build "${PROJECT_SOURCE_DIR}/build-${preset}")
  add_custom_target(
    static-check-configuration-${preset}
    COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "BUILD=${build}" -D "PRESET=${preset}"
            -P "${PROJECT_SOURCE_DIR}/cmake/scripts/configure-for-static-checks.cmake"
    VERBATIM)
  power_add_static_checks(-${preset} "${build}" static-check-configuration-${preset} ${branch_sources})
  add_dependencies(check-branches check-tidy-${preset} check-cppcheck-${preset})
endforeach()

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
