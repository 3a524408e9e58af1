# What the program itself must be: its architecture, its link, its hardening
# and its Windows version resource. Included by tests/CMakeLists.txt.

# The programs that these tests read, the program and its controls, built
# alone by the target `programs`, as CI builds each platform on Debian 12.
add_custom_target(programs)
add_dependencies(programs power)

# The Windows program says what it is, and which version, in its properties.
# Controls: the check of another version than the program's, and of the
# template with its minor and patch numbers swapped, must fail.
if(WIN32)
  function(power_add_version_resource_test name)
    add_test(NAME ${name}
             COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:power>" -D "VERSION=${PROJECT_VERSION}"
                     -D "DESCRIPTION=${PROJECT_DESCRIPTION}" -D "VENDOR=${CPACK_PACKAGE_VENDOR}"
                     -D "YEAR=${POWER_COPYRIGHT_YEAR}" -D "TEMPLATE=${PROJECT_SOURCE_DIR}/src/power.rc.in"
                     -D "RC=${CMAKE_RC_COMPILER}" -D "SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/${name}" ${ARGN}
                     -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/version-resource.cmake")
  endfunction()
  power_add_version_resource_test(program.version_resource)
  power_add_version_resource_test(program_control.version_resource_other_version -D VERSION=1.0.1)
  file(READ "${PROJECT_SOURCE_DIR}/src/power.rc.in" template)
  set(in_order "@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@")
  string(REPLACE "${in_order}" "@PROJECT_VERSION_PATCH@,@PROJECT_VERSION_MINOR@" swapped "${template}")
  if(swapped STREQUAL template)
    message(FATAL_ERROR "src/power.rc.in has no '${in_order}' to swap for the version resource's control")
  endif()
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/swapped_version.rc.in" "${swapped}")
  power_add_version_resource_test(program_control.version_resource_swapped_template
                                  -D "TEMPLATE=${CMAKE_CURRENT_BINARY_DIR}/swapped_version.rc.in")
  set_tests_properties(program_control.version_resource_other_version PROPERTIES PASS_REGULAR_EXPRESSION
                       "power\\.exe[\n ]+has[\n ]+no[\n ]+fixed[\n ]+version[\n ]+1\\.0\\.1")
  set_tests_properties(program_control.version_resource_swapped_template PROPERTIES PASS_REGULAR_EXPRESSION
                       "power\\.res[\n ]+has[\n ]+no[\n ]+fixed[\n ]+version[\n ]+2\\.4\\.7")
endif()

# The program is for the architecture that the configuration promises, of
# whose facts the configure step makes sure.
if(POWER_EXPECTED_ARCHITECTURE)
  power_platform_facts(${POWER_EXPECTED_ARCHITECTURE})
endif()
add_test(NAME program.machine
         COMMAND "${CMAKE_COMMAND}" -D "READELF=${CMAKE_READELF}" -D "OBJDUMP=${CMAKE_OBJDUMP}"
                 -D "PROGRAM=$<TARGET_FILE:power>" -D "EXPECTED=${POWER_EXPECTED_ARCHITECTURE}"
                 -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/machine.cmake")
# Controls: the same program, its header read with one of the facts' fields
# changed (its machine or PE format, and the floating-point ABI where the
# platform names one), must not pass, as it would if the check read less of
# the header, or if the facts left the field out.
function(power_add_machine_control name field)
  add_test(NAME ${name}
           COMMAND "${CMAKE_COMMAND}" -D "READELF=${CMAKE_CURRENT_SOURCE_DIR}/scripts/another-header.sh"
                   -D "OBJDUMP=${CMAKE_CURRENT_SOURCE_DIR}/scripts/another-header.sh"
                   -D "PROGRAM=$<TARGET_FILE:power>" -D "EXPECTED=${POWER_EXPECTED_ARCHITECTURE}"
                   -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/machine.cmake")
  set(real "${CMAKE_READELF}")
  if(field STREQUAL "pe-format")
    set(real "${CMAKE_OBJDUMP}")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "REAL=${real};FIELD=${field}"
                       PASS_REGULAR_EXPRESSION "Not a program for ${POWER_EXPECTED_ARCHITECTURE}:")
endfunction()
if(WIN32)
  power_add_machine_control(program_control.machine_another pe-format)
else()
  power_add_machine_control(program_control.machine_another machine)
endif()
if(platform_elf_float_abi)
  power_add_machine_control(program_control.float_abi_another float-abi)
endif()

# The program carries exactly the hardening that its build asks for: each
# property that the project gives, or that the user's flags give, either way
# (cmake/Hardening.cmake), and its platform's control-flow protection and
# Windows characteristics (cmake/platforms/). What the link keeps of the
# control-flow protection is read from the runtime that the toolchain links:
# its start files and C library. Controls: the same program, built with the
# options that take away one property, must lack that one alone.
if(POWER_EXPECTED_ARCHITECTURE)
  # The user's choice, where their flags make one; else the project's.
  function(power_hardening_asked user_choice property)
    if(NOT DEFINED power_hardening_users_${user_choice} OR power_hardening_users_${user_choice})
      list(APPEND asked ${property})
    endif()
    set(asked ${asked} PARENT_SCOPE)
  endfunction()
  set(asked)
  power_hardening_asked(STACK_PROTECTOR stack_protector)
  # Whether the C library checks C++'s snprintf, under this compiler and at
  # this build's optimisation: glibc does, but where the compiler lacks
  # __builtin_va_arg_pack (clang++ 14, say).
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  separate_arguments(build_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/checked_snprintf.cpp"
       "#include <cstdio>\nint line(char* buffer, int number) { return std::snprintf(buffer, 8, \"%d\", number); }\n")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_target_option} ${build_flags} -std=c++20
                          -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fno-lto -S -o - "${CMAKE_CURRENT_BINARY_DIR}/checked_snprintf.cpp"
                  OUTPUT_VARIABLE checked_snprintf ERROR_QUIET)
  if(checked_snprintf MATCHES "__snprintf_chk")
    # The project gives its checks in an optimised build of its own type;
    # in one of None, the user's flags alone say how it is optimised.
    if(DEFINED power_hardening_users_FORTIFY_SOURCE OR NOT build_type STREQUAL "NONE")
      power_hardening_asked(FORTIFY_SOURCE checked_calls)
    endif()
  else()
    message(STATUS "power: this compiler and C library check no snprintf of C++ at this build's optimisation")
  endif()
  if(DEFINED platform_pe_characteristics)
    list(APPEND asked ${platform_pe_characteristics})
  else()
    power_hardening_asked(RELRO RELRO)
    if(NOT POWER_RUNTIME_LINK STREQUAL "static")
      power_hardening_asked(BIND_NOW BIND_NOW)
    endif()
    if(NOT power_hardening_users_CF_PROTECTION STREQUAL "OFF" AND
       NOT power_hardening_users_BRANCH_PROTECTION STREQUAL "OFF")
      list(APPEND asked ${platform_control_flow})
    endif()
  endif()

  # The runtime that the link adds to the program's own objects.
  set(runtime)
  if(platform_control_flow)
    set(start_file Scrt1.o)
    if(POWER_RUNTIME_LINK STREQUAL "static-pie")
      set(start_file rcrt1.o)
    elseif(POWER_RUNTIME_LINK STREQUAL "static")
      set(start_file crt1.o)
    endif()
    set(runtime_files ${start_file} crti.o crtn.o)
    if(POWER_RUNTIME_LINK MATCHES "^static")
      list(APPEND runtime_files libc.a)
    endif()
    foreach(file IN LISTS runtime_files)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_target_option} -print-file-name=${file}
                      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      list(APPEND runtime "${path}")
    endforeach()
  endif()

  function(power_add_hardening_test name program)
    add_test(NAME ${name}
             COMMAND "${CMAKE_COMMAND}" -D "READELF=${CMAKE_READELF}" -D "OBJDUMP=${CMAKE_OBJDUMP}" -D "NM=${CMAKE_NM}"
                     -D "PROGRAM=$<TARGET_FILE:${program}>" -D "OBJECTS=$<TARGET_OBJECTS:${program}>"
                     -D "EXPECTED=${POWER_EXPECTED_ARCHITECTURE}" -D "ASKED=${asked}" -D "RUNTIME=${runtime}"
                     -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/hardening.cmake")
  endfunction()
  power_add_hardening_test(program.hardening power)

  foreach(property IN LISTS power_hardening_controls)
    if(NOT property IN_LIST asked)
      continue()
    endif()
    set(control power_without_${property})
    power_add_program(${control})
    target_compile_options(${control} PRIVATE ${power_without_${property}_compile_options})
    target_link_options(${control} PRIVATE ${power_runtime_link_options} ${power_without_${property}_link_options})
    power_add_hardening_test(program_control.without_${property} ${control})
    add_dependencies(programs ${control})
    set(lacked)
    foreach(asked_property IN LISTS asked)
      if(asked_property STREQUAL property OR asked_property IN_LIST power_without_${property}_also)
        list(APPEND lacked ${asked_property})
      endif()
    endforeach()
    list(JOIN lacked ", " lacked)
    set_tests_properties(program_control.without_${property} PROPERTIES PASS_REGULAR_EXPRESSION
                         "${control}[^\n]* lacks: ${lacked}\n[^\n]* carries, unasked: \n")
  endforeach()

  # The user's own flag for each option, and its opposite: the program
  # carries what they ask, whatever the project would give. A build of its
  # own for each row, with this compiler, where the program is linked
  # statically here, and where this build has no flags of the user's: one
  # that has them holds its own program to them.
  if(POWER_RUNTIME_LINK MATCHES "^static" AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
     AND NOT CMAKE_CXX_FLAGS AND NOT CMAKE_EXE_LINKER_FLAGS)
    # Each row: its name, CXXFLAGS, LDFLAGS, the property, and whether the
    # program must carry it.
    set(rows
        "stack_protector_strong|-fstack-protector-strong||stack_protector|ON"
        "no_stack_protector|-fno-stack-protector||stack_protector|OFF"
        "fortify_source_2|-D_FORTIFY_SOURCE=2||checked_calls|ON"
        "no_fortify_source|-U_FORTIFY_SOURCE||checked_calls|OFF"
        "relro||-Wl,-z,relro|RELRO|ON"
        "norelro||-Wl,-z,norelro|RELRO|OFF")
    if(NOT POWER_RUNTIME_LINK STREQUAL "static")
      list(APPEND rows "now||-Wl,-z,now|BIND_NOW|ON" "lazy||-Wl,-z,lazy|BIND_NOW|OFF")
    endif()
    if("IBT" IN_LIST platform_control_flow)
      list(APPEND rows "cf_protection|-fcf-protection||IBT|ON" "no_cf_protection|-fcf-protection=none||IBT|OFF")
    endif()
    foreach(row IN LISTS rows)
      string(REPLACE "|" ";" row "${row}")
      list(GET row 0 name)
      list(GET row 1 cxxflags)
      list(GET row 2 ldflags)
      list(GET row 3 property)
      list(GET row 4 carried)
      add_test(NAME program.users_hardening.${name}
               COMMAND "${CMAKE_COMMAND}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                       -D "SCRATCH=${CMAKE_CURRENT_BINARY_DIR}/users_hardening/${name}" -D "CXX=${CMAKE_CXX_COMPILER}"
                       -D "GENERATOR=${CMAKE_GENERATOR}" -D "ARCHITECTURE=${POWER_EXPECTED_ARCHITECTURE}"
                       -D "LINK=${POWER_RUNTIME_LINK}" -D "CXXFLAGS=${cxxflags}" -D "LDFLAGS=${ldflags}"
                       -D "PROPERTY=${property}" -D "CARRIED=${carried}"
                       -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/users-hardening.cmake")
      set_tests_properties(program.users_hardening.${name} PROPERTIES TIMEOUT 600)
    endforeach()
  endif()
endif()

# The program is linked as the configuration promises (cmake/StaticLinking.cmake
# chooses how). A configuration that does not say which link it expects
# fails the test, so that no preset can lose the check unseen. One that
# expects the static link its toolchain makes, static-pie-or-static, gets a
# static PIE where the C library has rcrt1.o, the start file of one (as
# Debian 13's cross glibc has for RISC-V and s390x, and Debian 12's has
# not), and a plain static program elsewhere.
if(NOT WIN32)
  set(expected_link "${POWER_EXPECTED_RUNTIME_LINK}")
  if(expected_link STREQUAL "static-pie-or-static")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${compiler_target_option} -print-file-name=rcrt1.o
                    OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(expected_link static)
    if(IS_ABSOLUTE "${start_file}" AND EXISTS "${start_file}")
      set(expected_link static-pie)
    endif()
  endif()
  function(power_add_runtime_link_test name program)
    add_test(NAME ${name}
             COMMAND "${CMAKE_COMMAND}" -D "READELF=${CMAKE_READELF}" -D "PROGRAM=$<TARGET_FILE:${program}>"
                     -D "EXPECTED=${expected_link}" -D "PACKED=${POWER_PACKED_RELOCATIONS}"
                     -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/runtime-link.cmake")
  endfunction()
  power_add_runtime_link_test(program.runtime_link power)
  # A control, on x86, where the compiler has the check: a program linked
  # as the program is, but with the compiler runtime's CPU model check.
  if(power_architecture STREQUAL "x86")
    add_executable(power_with_cpu_model_check controls/cpu_model_check.cpp)
    target_link_options(power_with_cpu_model_check PRIVATE ${power_runtime_link_options})
    add_dependencies(programs power_with_cpu_model_check)
    power_add_runtime_link_test(program_control.runtime_link_cpu_model power_with_cpu_model_check)
    set_tests_properties(program_control.runtime_link_cpu_model PROPERTIES PASS_REGULAR_EXPRESSION
                         "links[\n ]+__cpu_(model|indicator_init),")
  endif()
endif()

# A control: src/pow.cpp must not compile against the list of its copies in
# another order than its table's, as copies.cmake would write it with a
# copy moved (where there are two or more to move).
list(LENGTH power_copies copy_count)
if(copy_count GREATER 1 AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  set(reversed_copies ${power_copies})
  list(REVERSE reversed_copies)
  list(TRANSFORM reversed_copies REPLACE "(.+)" "POWER_COPY(\\1)")
  list(JOIN reversed_copies "\n" reversed_copies)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/copies_in_another_order/pow_copies.def" "${reversed_copies}\n")
  separate_arguments(compile_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
  set(pow_include_directories "$<TARGET_PROPERTY:power_pow,INCLUDE_DIRECTORIES>")
  set(pow_definitions "$<TARGET_PROPERTY:power_pow,COMPILE_DEFINITIONS>")
  add_test(NAME program_control.copies_in_another_order
           COMMAND ${CMAKE_CXX_COMPILER} ${compiler_target_option} ${compile_flags} -std=c++20 -fsyntax-only
                   "-I${CMAKE_CURRENT_BINARY_DIR}/copies_in_another_order"
                   "-I$<JOIN:${pow_include_directories},;-I>" "$<$<BOOL:${pow_definitions}>:-D$<JOIN:${pow_definitions},;-D>>"
                   "${PROJECT_SOURCE_DIR}/src/pow.cpp"
           COMMAND_EXPAND_LISTS)
  set_tests_properties(program_control.copies_in_another_order PROPERTIES PASS_REGULAR_EXPRESSION
                       "the table of copies differs from the copies that copies.cmake builds")
endif()
