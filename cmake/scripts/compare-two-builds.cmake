# SOURCE_DATE_EPOCH=... cmake -D PRESET=default -D SCRATCH=DIR [-D DIFFOSCOPE=diffoscope]
#       [-D SECOND_SOURCE_DATE_EPOCH=...]
#       -P compare-two-builds.cmake
# Builds the program and its packages twice from these sources, as PRESET
# configures them, in two folders of SCRATCH at different depths and at
# different times, from two copies of the sources, one whose files are
# group-writable (0664, as a release tarball may unpack them) and one whose
# files are not (0644), and fails unless every package comes out the same,
# byte for byte; diffoscope, where given, shows what differs. SOURCE_DATE_EPOCH,
# which must be set, is the time the packages give their files;
# SECOND_SOURCE_DATE_EPOCH, where given, is the second build's, which makes
# a control: two builds whose packages differ, which must fail.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(FATAL_ERROR "set SOURCE_DATE_EPOCH, for example to the last commit's time: "
                      "git log -1 --format=%ct")
endif()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
file(REMOVE_RECURSE "${SCRATCH}")

# One step of a build, which must succeed.
function(run step folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE output
                  ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${step} in ${folder} failed:\n${output}")
  endif()
endfunction()

# The sources, less the build folders and git's, copied to `sources` with
# the group's write permission where `group_writable` is ON.
function(copy_sources sources group_writable)
  set(file_modes OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(folder_modes OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  if(group_writable)
    list(APPEND file_modes GROUP_WRITE)
    list(APPEND folder_modes GROUP_WRITE)
  endif()
  file(COPY "${source_dir}/" DESTINATION "${sources}" FILE_PERMISSIONS ${file_modes}
       DIRECTORY_PERMISSIONS ${folder_modes} REGEX "^${source_dir}/(build[^/]*|\\.git)$" EXCLUDE)
endfunction()

function(build_packages sources folder)
  run(configure "${folder}" "${CMAKE_COMMAND}" -S "${sources}" --preset "${PRESET}" -B "${folder}"
      -D POWER_BUILD_TESTS=OFF -D POWER_BUILD_BENCHMARKS=OFF -D POWER_CHECKS=OFF)
  run(build "${folder}" "${CMAKE_COMMAND}" --build "${folder}")
  run(package "${folder}" "${CMAKE_CPACK_COMMAND}" --config "${folder}/CPackConfig.cmake"
      -B "${folder}/packages")
endfunction()

set(first "${SCRATCH}/first")
set(second "${SCRATCH}/a/second/build")
copy_sources("${SCRATCH}/sources" OFF)
copy_sources("${SCRATCH}/group-writable/sources" ON)
build_packages("${SCRATCH}/sources" "${first}")
if(DEFINED SECOND_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${SECOND_SOURCE_DATE_EPOCH}")
endif()
build_packages("${SCRATCH}/group-writable/sources" "${second}")

file(GLOB packages LIST_DIRECTORIES false RELATIVE "${first}/packages" "${first}/packages/*")
file(GLOB second_packages LIST_DIRECTORIES false RELATIVE "${second}/packages" "${second}/packages/*")
if(NOT packages OR NOT packages STREQUAL second_packages)
  message(FATAL_ERROR "the two builds made different packages:\n  ${packages}\nand\n  ${second_packages}")
endif()
set(differing)
foreach(package IN LISTS packages)
  file(SHA256 "${first}/packages/${package}" first_sum)
  file(SHA256 "${second}/packages/${package}" second_sum)
  if(NOT first_sum STREQUAL second_sum)
    list(APPEND differing "${package}")
    if(DIFFOSCOPE)
      execute_process(COMMAND "${DIFFOSCOPE}" "${first}/packages/${package}"
                              "${second}/packages/${package}")
    endif()
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "two builds of ${PRESET} made different packages: ${differing}")
endif()
list(JOIN packages ", " made)
message(STATUS "${PRESET}: two builds made the same ${made}")
