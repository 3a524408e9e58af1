# The program is hardened as Debian 13 and Fedora harden their own packages,
# with what this toolchain has of: a stack protector for every function
# with an array or a local whose address is taken, stack-clash probes, x86's
# control-flow protection (CET's IBT and shadow stack) and aarch64's (BTI
# and PAC), glibc's checks of buffer sizes at level 3 in an optimised build,
# and on ELF platforms relocations read-only once made (RELRO), all of them
# at start (BIND_NOW). An option that the user's or the distribution's flags
# (CMAKE_CXX_FLAGS, CMAKE_EXE_LINKER_FLAGS) already give, either way, is
# left to them, so that theirs count and nothing is given twice. Sets
# power_hardening_compile_options and power_hardening_link_options, which
# power_harden(TARGET) gives a target, and power_unhardening_compile_options
# and power_unhardening_link_options, each option's opposite, for the
# test's control (tests/ProgramChecks.cmake). What each platform's program
# must carry is in its facts (cmake/platforms/). None of it costs the loop
# any time: it has no array, no call and a small frame.
include(CheckCXXSourceCompiles)

set(power_hardening_compile_options)
set(power_hardening_link_options)
set(power_unhardening_compile_options)
set(power_unhardening_link_options)

# power_add_hardening(NAME FAMILY OPTION OPPOSITE [LINK])
# Adds OPTION, a compile option (or with LINK a link option), where the
# user's flags give no option that matches FAMILY and where this compiler
# takes it without a warning; OPPOSITE turns it off again for the control.
function(power_add_hardening name family option opposite)
  set(user_flags "${CMAKE_CXX_FLAGS}")
  if(ARGN STREQUAL "LINK")
    set(user_flags "${CMAKE_EXE_LINKER_FLAGS}")
  endif()
  if(user_flags MATCHES "${family}")
    message(STATUS "power: ${name} is the user's flags' to give, not the project's")
    return()
  endif()
  set(CMAKE_REQUIRED_QUIET ON)
  if(ARGN STREQUAL "LINK")
    set(CMAKE_REQUIRED_LINK_OPTIONS "${option}")
  else()
    # A compile option is known by compiling alone; the stack protector's
    # runtime is the C library's, which links it wherever it compiles, but
    # for mingw-w64 before version 11 (Debian 12's), whose programs would
    # need GCC's libssp: the Windows build is made on Debian 13 (BUILDING.md).
    set(CMAKE_REQUIRED_FLAGS "-Werror ${option}")
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  endif()
  check_cxx_source_compiles("int main() { return 0; }" POWER_TAKES_${name})
  if(NOT POWER_TAKES_${name})
    return()
  endif()
  if(ARGN STREQUAL "LINK")
    set(power_hardening_link_options ${power_hardening_link_options} "${option}" PARENT_SCOPE)
    set(power_unhardening_link_options ${power_unhardening_link_options} "${opposite}" PARENT_SCOPE)
  else()
    set(power_hardening_compile_options ${power_hardening_compile_options} "${option}" PARENT_SCOPE)
    set(power_unhardening_compile_options ${power_unhardening_compile_options} "${opposite}" PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  power_add_hardening(STACK_PROTECTOR "-f(no-)?stack-protector" -fstack-protector-strong -fno-stack-protector)
  power_add_hardening(STACK_CLASH_PROTECTION "-f(no-)?stack-clash-protection" -fstack-clash-protection
                      -fno-stack-clash-protection)
  power_add_hardening(CF_PROTECTION "-f(no-)?cf-protection" -fcf-protection -fcf-protection=none)
  power_add_hardening(BRANCH_PROTECTION "-mbranch-protection=" -mbranch-protection=standard
                      -mbranch-protection=none)
  if(WIN32)
    # A Windows program's randomised addresses and data that does not run
    # are binutils' defaults, which only the control turns off.
    list(APPEND power_unhardening_link_options -Wl,--disable-dynamicbase,--disable-nxcompat,--disable-high-entropy-va)
  else()
    power_add_hardening(RELRO "-z,?(no)?relro" -Wl,-z,relro -Wl,-z,norelro LINK)
    power_add_hardening(BIND_NOW "-z,?(now|lazy)" -Wl,-z,now -Wl,-z,lazy LINK)
  endif()
  # Level 3 of glibc's checks, from glibc 2.34 on, needs the optimiser, and
  # a build of Debug keeps -O0.
  block(PROPAGATE power_hardening_compile_options)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles(
      "#include <cstdlib>\n#if !defined(__GLIBC__) || __GLIBC__ * 100 + __GLIBC_MINOR__ < 234\n#error\n#endif\nint main() {}"
      POWER_HAS_GLIBC_2_34)
    if(POWER_HAS_GLIBC_2_34 AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
      list(APPEND power_hardening_compile_options "$<$<NOT:$<CONFIG:Debug,None>>:-D_FORTIFY_SOURCE=3>")
    endif()
  endblock()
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
