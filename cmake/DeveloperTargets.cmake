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
     "${PROJECT_SOURCE_DIR}/bench/*.[ch]pp" "${PROJECT_SOURCE_DIR}/bench/controls/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/bench/copy_rule/*.[ch]pp" "${PROJECT_SOURCE_DIR}/bench/copy_rule/arch/*.cpp")
set(translation_units ${all_sources})
list(FILTER translation_units INCLUDE REGEX "\\.cpp$")

power_add_check(
  check-format PROGRAMS POWER_CLANG_FORMAT_19 PACKAGES clang-format-19
  COMMAND "${POWER_CLANG_FORMAT_19}" --dry-run --Werror ${all_sources})
power_add_check(
  fix-format PROGRAMS POWER_CLANG_FORMAT_19 PACKAGES clang-format-19
  COMMAND "${POWER_CLANG_FORMAT_19}" -i ${all_sources})

# The configurations whose code differs from the default build's, which
# the static checks read too: the CPU asked by CPUID (clang++ and libc++),
# Windows, and each architecture's branch of the copies. RISC-V's is read as
# clang++ builds it, as clang-tidy takes Clang's side of the macros that say
# which copies a compiler builds. Each is configured in a folder of this
# build by the target `static-check-configurations`.
set(power_branch_presets libcxx windows arm64 armhf s390x riscv64-clang mipsel)
set(branch_builds ${power_branch_presets})
list(TRANSFORM branch_builds PREPEND "${PROJECT_BINARY_DIR}/static-checks/")
add_custom_target(
  static-check-configurations
  COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "BUILD_DIR=${PROJECT_BINARY_DIR}"
          -D "OUTPUT_DIR=${PROJECT_BINARY_DIR}/static-checks"
          -D "PRESETS=${power_branch_presets}" -P "${PROJECT_SOURCE_DIR}/cmake/scripts/configure-branches.cmake"
  VERBATIM)
# The sources whose code differs by configuration, and that every
# configuration builds.
set(branch_sources)
foreach(source IN LISTS translation_units)
  file(STRINGS "${PROJECT_SOURCE_DIR}/${source}" branches REGEX "^#(if|elif)")
  if(branches AND source MATCHES "^(src|tests)/")
    list(APPEND branch_sources "${source}")
  endif()
endforeach()

# clang-tidy reads this build's compile commands, and the headers through the
# files that include them, then those of each configuration above for the
# sources whose code differs; the flags that only GCC knows are passed over,
# not reported. Its count of the warnings it kept out of sight (those of
# system headers) is not a finding, so it is left out of the output.
power_add_check(
  check-tidy PROGRAMS POWER_CLANG_TIDY_19 PACKAGES clang-tidy-19
  COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=${POWER_CLANG_TIDY_19}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          -D "BUILD_DIR=${PROJECT_BINARY_DIR}"
          -D "SOURCES=${translation_units}" -D "BRANCH_BUILDS=${branch_builds}" -D "BRANCH_SOURCES=${branch_sources}"
          -P "${PROJECT_SOURCE_DIR}/cmake/scripts/run-clang-tidy.cmake")
add_dependencies(check-tidy static-check-configurations)

# cppcheck reads the sources as this build compiles them, and as each
# configuration above does, by their compile commands; the same sources
# must pass Debian 12's 2.10 and Debian 13's 2.17.
power_add_check(
  check-cppcheck PROGRAMS POWER_CPPCHECK PACKAGES cppcheck
  COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=${POWER_CPPCHECK}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          -D "BUILD_DIR=${PROJECT_BINARY_DIR}" -D "BRANCH_BUILDS=${branch_builds}"
          -P "${PROJECT_SOURCE_DIR}/cmake/scripts/run-cppcheck.cmake")
add_dependencies(check-cppcheck static-check-configurations)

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
# measures). The copy that each model runs is pow's own rule's, asked of
# each build's copy_rule (bench/copy_rule/), this one's given.
power_add_check(
  check-throughput PROGRAMS POWER_LLVM_MCA POWER_LLVM_OBJDUMP POWER_CLANG_19 POWER_PYTHON
  PACKAGES llvm-19 clang-19 python3
  COMMAND "${POWER_PYTHON}" bench/check_throughput.py "--mca=${POWER_LLVM_MCA}"
          "--objdump=${POWER_LLVM_OBJDUMP}" "--clang=${POWER_CLANG_19}"
          "--library=default=$<TARGET_FILE:power_pow>" "--copy-rule=default=$<TARGET_FILE:copy_rule>"
          --readme=bench/README.md)
add_dependencies(check-throughput power_pow copy_rule)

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
