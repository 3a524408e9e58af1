# power_check_static_link(VARIABLE OPTIONS)
# Whether a C++ program that uses the standard streams, linked with OPTIONS
# (-static-pie, say) and the build's own flags, links and runs here: in a
# cross build through CMAKE_CROSSCOMPILING_EMULATOR, and where nothing can
# run it, links. A C or C++ runtime that lacks such a link fails it, and so
# do flags that make a program that cannot start, as a sanitizer's runtime
# linked statically does. Sets the cache entry VARIABLE, and says why not in
# VARIABLE_WHY_NOT; asks again when the build's flags change.
function(power_check_static_link variable options)
  list(JOIN options " " option)
  set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
  if(DEFINED CACHE{${variable}} AND "${${variable}_FLAGS}" STREQUAL flags)
    return()
  endif()
  set(source
      "#include <iostream>
       int main() {
         std::cout << \"Potenza = \" << 1 << std::endl;
         return std::cin.good() && std::cout.good() ? 0 : 1;
       }")
  set(why_not "")
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    try_compile(links SOURCE_FROM_CONTENT static_link.cpp "${source}" LINK_OPTIONS ${options})
    if(NOT links)
      set(why_not "a program does not link with ${option}")
    endif()
  else()
    try_run(status links SOURCE_FROM_CONTENT static_link.cpp "${source}" LINK_OPTIONS ${options}
            RUN_OUTPUT_VARIABLE run_output)
    if(NOT links)
      set(why_not "a program does not link with ${option}")
    elseif(status STREQUAL "FAILED_TO_RUN")
      set(why_not "a program linked with ${option} links but cannot start or crashes")
    elseif(NOT status STREQUAL "0" OR NOT run_output MATCHES "^Potenza = 1\n$")
      set(why_not "a program linked with ${option} runs but fails (status ${status})")
    endif()
  endif()
  if(why_not STREQUAL "")
    set(${variable} ON CACHE INTERNAL "")
  else()
    set(${variable} OFF CACHE INTERNAL "")
  endif()
  set(${variable}_WHY_NOT "${why_not}" CACHE INTERNAL "")
  set(${variable}_FLAGS "${flags}" CACHE INTERNAL "")
endfunction()
