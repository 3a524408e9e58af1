# The program is hardened as Debian 13 and Fedora harden their own packages,
# with what this toolchain has of: a stack protector for every function
# with an array or a local whose address is taken, stack-clash probes, x86's
# control-flow protection (CET's IBT and shadow stack) and aarch64's (BTI
# and PAC), glibc's checks of buffer sizes at level 3 in an optimised build,
# and on ELF platforms relocations read-only once made (RELRO), all of them
# at start (BIND_NOW).
#
# An option that the user's or the distribution's flags (CMAKE_CXX_FLAGS,
# CMAKE_EXE_LINKER_FLAGS) already give, either way, is theirs: the project
# adds nothing of that kind, says so in a status line, and records which way
# they chose, so that the tests hold the program to the user's choice.
#
# Sets power_hardening_compile_options and power_hardening_link_options,
# which power_harden(TARGET) gives a target; power_hardening_users_NAME, ON
# or OFF, for each option NAME that the user's flags give; and, for each
# property that the program's hardening check reads, the options that take
# that one property away again (power_without_PROPERTY_compile_options and
# _link_options, and power_without_PROPERTY_also, what goes with it),
# listed in power_hardening_controls, for the check's
# controls (tests/ProgramChecks.cmake). A target's own options come after
# the user's flags on the command line, so a control lacks its property
# whatever the user's flags give. None of it costs the loop any time: it
# has no array, no call and a small frame.
include(CheckCXXSourceCompiles)

set(power_hardening_compile_options)
set(power_hardening_link_options)
set(power_hardening_controls)

# power_users_choice(NAME FAMILY ENABLED FLAGS)
# Where the user's FLAGS give an option that matches FAMILY, the last of them
# is their choice: sets power_hardening_users_NAME, ON where it matches
# ENABLED, and says so.
function(power_users_choice name family enabled flags)
  string(REGEX MATCHALL "${family}" given "${flags}")
  if(given)
    list(POP_BACK given choice)
    set(users OFF)
    if(choice MATCHES "^${enabled}$")
      set(users ON)
    endif()
    message(STATUS "power: ${name} is the user's flags' to give, and they give ${choice}")
    set(power_hardening_users_${name} ${users} PARENT_SCOPE)
  endif()
endfunction()

# power_add_hardening(NAME FAMILY ENABLED OPTION [COMPILE|LINK|COMPILE_AND_LINK])
# Adds OPTION where the user's flags give no option that matches FAMILY and
# this compiler takes it without a warning; a compile option, a link option,
# or one given to both (the stack protector: mingw-w64 before version 11
# finds its runtime, GCC's libssp, only when the link is told). Where the
# user's flags do give one, the last of them is their choice, on where it
# matches ENABLED.
function(power_add_hardening name family enabled option kind)
  set(user_flags "${CMAKE_CXX_FLAGS}")
  if(kind STREQUAL "LINK")
    set(user_flags "${CMAKE_EXE_LINKER_FLAGS}")
  endif()
  power_users_choice(${name} "${family}" "${enabled}" "${user_flags}")
  if(DEFINED power_hardening_users_${name})
    set(power_hardening_users_${name} ${power_hardening_users_${name}} PARENT_SCOPE)
    return()
  endif()
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_REQUIRED_FLAGS "-Werror")
  if(kind STREQUAL "LINK")
    set(CMAKE_REQUIRED_LINK_OPTIONS "${option}")
  else()
    string(APPEND CMAKE_REQUIRED_FLAGS " ${option}")
  endif()
  if(kind STREQUAL "COMPILE")
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  endif()
  check_cxx_source_compiles("int main() { return 0; }" POWER_TAKES_${name})
  if(NOT POWER_TAKES_${name})
    return()
  endif()
  if(kind MATCHES "COMPILE")
    set(power_hardening_compile_options ${power_hardening_compile_options} "${option}" PARENT_SCOPE)
  endif()
  if(kind MATCHES "LINK")
    set(power_hardening_link_options ${power_hardening_link_options} "${option}" PARENT_SCOPE)
  endif()
endfunction()

# power_add_hardening_control(PROPERTY [COMPILE OPTIONS...] [LINK OPTIONS...]
#                             [WITH PROPERTIES...])
# The options that take the one property PROPERTY, as the hardening check
# names it, away from a program that carries it, and with it those that
# need it (WITH).
macro(power_add_hardening_control property)
  cmake_parse_arguments(control "" "" "COMPILE;LINK;WITH" ${ARGN})
  list(APPEND power_hardening_controls ${property})
  set(power_without_${property}_compile_options ${control_COMPILE})
  set(power_without_${property}_link_options ${control_LINK})
  set(power_without_${property}_also ${control_WITH})
endmacro()

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  power_add_hardening(STACK_PROTECTOR "-f(no-)?stack-protector(-[a-z]+)?" "-fstack-protector-(strong|all)"
                      -fstack-protector-strong COMPILE_AND_LINK)
  power_add_hardening_control(stack_protector COMPILE -fno-stack-protector)
  power_add_hardening(STACK_CLASH_PROTECTION "-f(no-)?stack-clash-protection" -fstack-clash-protection
                      -fstack-clash-protection COMPILE)
  power_add_hardening(CF_PROTECTION "-f(no-)?cf-protection(=[a-z]+)?" "-fcf-protection(=full)?" -fcf-protection
                      COMPILE)
  power_add_hardening(BRANCH_PROTECTION "-mbranch-protection=[a-z+-]+" "-mbranch-protection=standard"
                      -mbranch-protection=standard COMPILE)
  if(POWER_TAKES_CF_PROTECTION OR DEFINED power_hardening_users_CF_PROTECTION)
    # GCC 14 adds up the kinds that its -fcf-protection options name, but
    # for none.
    power_add_hardening_control(IBT COMPILE -fcf-protection=none -fcf-protection=return)
    power_add_hardening_control(SHSTK COMPILE -fcf-protection=none -fcf-protection=branch)
  endif()
  if(POWER_TAKES_BRANCH_PROTECTION OR DEFINED power_hardening_users_BRANCH_PROTECTION)
    power_add_hardening_control(BTI COMPILE -mbranch-protection=pac-ret)
    power_add_hardening_control(PAC COMPILE -mbranch-protection=bti)
  endif()
  if(WIN32)
    # A Windows program's randomised addresses and data that does not run
    # are binutils' defaults; addresses of 64 bits are randomised only where
    # addresses are.
    power_add_hardening_control(DYNAMIC_BASE LINK -Wl,--disable-dynamicbase WITH HIGH_ENTROPY_VA)
    power_add_hardening_control(NX_COMPAT LINK -Wl,--disable-nxcompat)
    power_add_hardening_control(HIGH_ENTROPY_VA LINK -Wl,--disable-high-entropy-va)
  else()
    power_add_hardening(RELRO "-z,?(no)?relro" "-z,?relro" -Wl,-z,relro LINK)
    power_add_hardening(BIND_NOW "-z,?(now|lazy)" "-z,?now" -Wl,-z,now LINK)
    power_add_hardening_control(RELRO LINK -Wl,-z,norelro)
    power_add_hardening_control(BIND_NOW LINK -Wl,-z,lazy)
  endif()
  # Level 3 of glibc's checks, from glibc 2.34 on, needs the optimiser: a
  # build of Debug keeps -O0, and one of None has only the user's flags.
  power_users_choice(FORTIFY_SOURCE "-[DU] ?_FORTIFY_SOURCE(=[0-9]+)?" "-D ?_FORTIFY_SOURCE(=[1-9])?"
                     "${CMAKE_CXX_FLAGS}")
  if(NOT DEFINED power_hardening_users_FORTIFY_SOURCE)
    block(PROPAGATE power_hardening_compile_options)
      set(CMAKE_REQUIRED_QUIET ON)
      check_cxx_source_compiles(
        "#include <cstdlib>\n#if !defined(__GLIBC__) || __GLIBC__ * 100 + __GLIBC_MINOR__ < 234\n#error\n#endif\nint main() {}"
        POWER_HAS_GLIBC_2_34)
      if(POWER_HAS_GLIBC_2_34)
        list(APPEND power_hardening_compile_options "$<$<NOT:$<CONFIG:Debug,None>>:-D_FORTIFY_SOURCE=3>")
      endif()
    endblock()
  endif()
  # The preprocessor takes what -Wp gives it after the compiler's own -D and
  # -U, so only -Wp undoes a -Wp,-D_FORTIFY_SOURCE (Fedora's flags).
  power_add_hardening_control(checked_calls COMPILE -Wp,-U_FORTIFY_SOURCE)
endif()

# Gives `target` the hardening options: to compile its sources, and, for a
# program, to link it.
function(power_harden target)
  target_compile_options(${target} PRIVATE ${power_hardening_compile_options})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE ${power_hardening_link_options})
  endif()
endfunction()
