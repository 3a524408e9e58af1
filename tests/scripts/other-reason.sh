#!/bin/sh
# Runs the command given, with "Is a directory" for "No space left on
# device" in what it writes to standard error, and its status: a program
# that names another reason than its write's, for the control of the rows
# of unwritable outputs.
errors="$(mktemp)"
"$@" 2>"$errors"
status=$?
sed 's/No space left on device/Is a directory/' "$errors" >&2
rm -f "$errors"
exit "$status"
