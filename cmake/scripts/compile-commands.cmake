# Included by the scripts that read a build's compile commands.

# Reads BUILD's compile_commands.json: its text into `compile_commands`, and
# the file of each entry, in their order, into `compiled_files`.
function(power_read_compile_commands build)
  if(NOT EXISTS "${build}/compile_commands.json")
    message(FATAL_ERROR "${build} has no compile commands: configure it with "
                        "CMAKE_EXPORT_COMPILE_COMMANDS=ON, as the default preset does")
  endif()
  file(READ "${build}/compile_commands.json" commands)
  string(JSON last_entry LENGTH "${commands}")
  math(EXPR last_entry "${last_entry} - 1")
  set(files)
  foreach(entry RANGE ${last_entry})
    string(JSON file GET "${commands}" ${entry} file)
    list(APPEND files "${file}")
  endforeach()
  set(compile_commands "${commands}" PARENT_SCOPE)
  set(compiled_files "${files}" PARENT_SCOPE)
endfunction()

# How many files a static check reads at once: as many as the build runs
# jobs (CMAKE_BUILD_PARALLEL_LEVEL), else one per processor.
function(power_static_check_jobs variable)
  set(jobs "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
  if(NOT jobs)
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  set(${variable} ${jobs} PARENT_SCOPE)
endfunction()
