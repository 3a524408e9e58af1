# Whether this toolchain links a C++ program that uses the standard streams
# as a static PIE (POWER_LINKS_STATIC_PIE) and as a plain static program
# (POWER_LINKS_STATIC). A C or C++ runtime that one of them lacks, or that
# was not built to be linked that way, fails the link.
include(CheckCXXSourceCompiles)

function(power_check_links variable option)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${option})
  check_cxx_source_compiles(
    "#include <iostream>
     int main() { std::cout << \"Potenza = \" << 1 << std::endl; }"
    ${variable})
endfunction()

# Asked only where the answer is used: for the program, and for the
# start-up benchmark's floor.
if(NOT WIN32 AND (POWER_STATIC_RUNTIME OR POWER_BUILD_BENCHMARKS))
  power_check_links(POWER_LINKS_STATIC_PIE -static-pie)
  power_check_links(POWER_LINKS_STATIC -static)
endif()
