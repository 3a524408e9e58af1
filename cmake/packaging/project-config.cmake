# Run by cpack before each package it makes (CPACK_PROJECT_CONFIG_FILE). A
# SOURCE_DATE_EPOCH that is set must be a time, in seconds since 1970: an
# empty one, as `$(git log -1 --format=%ct)` gives where there is no git,
# would leave every file the build's own time, and the package unlike the
# release's, unseen.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a time in seconds since "
                      "1970: give the release's (BUILDING.md says how), or unset it")
endif()

# A zip archive keeps each file's time as the local time of the machine that
# packs it, so the same time gives another archive in another time zone:
# cpack packs in UTC.
set(ENV{TZ} UTC0)
