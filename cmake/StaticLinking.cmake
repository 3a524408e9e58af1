# How the program links its C and C++ runtime, decided once for the build:
# sets POWER_RUNTIME_LINK to static-pie, static or shared (the words of
# POWER_EXPECTED_RUNTIME_LINK), POWER_PACKED_RELOCATIONS to whether a static
# PIE's relocations are packed, and power_runtime_link_options to the
# options that link the program so. CPack, the packages and the tests read
# these; nothing works the link out again.
#
# Linked with its runtime inside, the program needs no shared library: it
# runs on any Linux of its CPU, whatever C++ runtime that has, and starts in
# well under half the time, as nothing is loaded or bound at start. A static
# PIE, where the toolchain links one, keeps address-space randomisation, at
# the cost of relocating itself at start, which packed relocations
# (DT_RELR) make cheaper; else a plain static program. Each is built and
# run, not assumed: where none runs (macOS, say, or with a sanitizer's
# flags) the program keeps the shared runtime, and a status line says why.
# The sections nothing uses are left out, which keeps fewer pages to touch
# at start. On Windows the toolchain file chooses the link, and
# POWER_RUNTIME_LINK is empty.

# power_check_static_link(VARIABLE OPTIONS)
# Whether a C++ program that uses the standard streams, linked with OPTIONS
# (-static-pie, say) and the build's own flags, links and runs here: in a
# cross build through CMAKE_CROSSCOMPILING_EMULATOR, and where nothing can
# run it, links. A C or C++ runtime that lacks such a link fails it, and so
# do flags that make a program that cannot start, as a sanitizer's runtime
# linked statically does. Sets the cache entry VARIABLE, and says why not in
# VARIABLE_WHY_NOT, with the linker's first error where it gave one. A link
# that worked is not tried again until the build's flags change; one that
# failed is tried at every configure step, as what it lacked (a static C++
# runtime, say) may have been installed since.
function(power_check_static_link variable options)
  list(JOIN options " " option)
  set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
  if(${variable} AND "${${variable}_FLAGS}" STREQUAL flags)
    return()
  endif()
  set(source
      "#include <iostream>
       int main() {
         std::cout << \"Potenza = \" << 1 << std::endl;
         return std::cin.good() && std::cout.good() ? 0 : 1;
       }")
  set(why_not "")
  set(runs_here ON)
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(runs_here OFF)
    try_compile(links SOURCE_FROM_CONTENT static_link.cpp "${source}" LINK_OPTIONS ${options}
                OUTPUT_VARIABLE link_output)
  else()
    try_run(status links SOURCE_FROM_CONTENT static_link.cpp "${source}" LINK_OPTIONS ${options}
            COMPILE_OUTPUT_VARIABLE link_output RUN_OUTPUT_VARIABLE run_output)
  endif()
  # A linker may only warn that it ignored an option it does not know, as
  # GNU ld 2.40 does for -z pack-relative-relocs on aarch64: the program
  # links, but without what the option asks for.
  string(REGEX MATCH "warning: [^\n]*ignored" ignored "${link_output}")
  # The linker's own message, not the compiler's command line, whose flags
  # may name errors too (-Werror=format-security).
  string(REGEX MATCH "[^\n]*(: error:|cannot find|undefined reference)[^\n]*" first_error
               "${link_output}")
  string(STRIP "${first_error}" first_error)
  if(NOT links AND first_error)
    set(why_not "a program does not link with ${option} (${first_error})")
  elseif(NOT links)
    set(why_not "a program does not link with ${option}")
  elseif(ignored)
    set(why_not "the linker ignores part of ${option} (${ignored})")
  elseif(runs_here AND status STREQUAL "FAILED_TO_RUN")
    set(why_not "a program linked with ${option} links but cannot start or crashes")
  elseif(runs_here AND (NOT status STREQUAL "0" OR NOT run_output MATCHES "^Potenza = 1\n$"))
    set(why_not "a program linked with ${option} runs but fails (status ${status})")
  endif()
  if(why_not STREQUAL "")
    set(${variable} ON CACHE INTERNAL "")
  else()
    set(${variable} OFF CACHE INTERNAL "")
  endif()
  set(${variable}_WHY_NOT "${why_not}" CACHE INTERNAL "")
  set(${variable}_FLAGS "${flags}" CACHE INTERNAL "")
endfunction()

set(packed_static_pie_options -static-pie -Wl,-z,pack-relative-relocs -Wl,--gc-sections)
set(static_pie_options -static-pie -Wl,--gc-sections)
set(static_options -static -Wl,--gc-sections)
set(POWER_RUNTIME_LINK "")
set(POWER_PACKED_RELOCATIONS OFF)
set(power_runtime_link_options)
if(NOT WIN32)
  set(POWER_RUNTIME_LINK shared)
  # The benchmark compares start-up with each link, so it asks even when the
  # program keeps the shared runtime.
  if(POWER_STATIC_RUNTIME OR POWER_BUILD_BENCHMARKS)
    power_check_static_link(POWER_LINKS_PACKED_STATIC_PIE "${packed_static_pie_options}")
    power_check_static_link(POWER_LINKS_STATIC_PIE "${static_pie_options}")
    power_check_static_link(POWER_LINKS_STATIC "${static_options}")
  endif()
  if(NOT POWER_STATIC_RUNTIME)
    message(STATUS "power: the program uses the shared runtime, as POWER_STATIC_RUNTIME is OFF")
  elseif(POWER_LINKS_PACKED_STATIC_PIE)
    set(POWER_RUNTIME_LINK static-pie)
    set(POWER_PACKED_RELOCATIONS ON)
    set(power_runtime_link_options ${packed_static_pie_options})
    message(STATUS "power: the program is a static PIE with packed relocations")
  elseif(POWER_LINKS_STATIC_PIE)
    set(POWER_RUNTIME_LINK static-pie)
    set(power_runtime_link_options ${static_pie_options})
    message(STATUS "power: the program is a static PIE with plain relocations: "
                   "${POWER_LINKS_PACKED_STATIC_PIE_WHY_NOT}")
  elseif(POWER_LINKS_STATIC)
    set(POWER_RUNTIME_LINK static)
    set(power_runtime_link_options ${static_options})
    message(STATUS "power: the program is a plain static one: ${POWER_LINKS_STATIC_PIE_WHY_NOT}")
  else()
    set(where_to_find "")
    if(POWER_LINKS_STATIC_WHY_NOT MATCHES "cannot find -l")
      set(where_to_find ". A static C and C++ runtime comes with Debian's libc6-dev and "
                        "libstdc++-dev, Fedora's glibc-static and libstdc++-static, and "
                        "openSUSE's glibc-devel-static")
    endif()
    message(STATUS "power: the program uses the shared runtime: ${POWER_LINKS_STATIC_PIE_WHY_NOT}, "
                   "and ${POWER_LINKS_STATIC_WHY_NOT}" ${where_to_find}
                   "; the tests expect this with -DPOWER_EXPECTED_RUNTIME_LINK=shared")
  endif()
endif()
