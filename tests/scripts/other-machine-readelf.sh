#!/bin/sh
# readelf, as READELF in the environment, with the machine of every file it
# reads given as another one, for the control of the program's architecture.
"$READELF" "$@" | sed 's/^\( *Machine: *\).*$/\1Another machine/'
