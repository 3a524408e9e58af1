#!/bin/sh
# readelf or objdump, as REAL in the environment, with one field of the
# header that it prints given as another, as FIELD in the environment says:
# `machine`, the floating-point ABI (`float-abi`, hard for soft and soft for
# hard), or the PE format (`pe-format`); for the controls of the program's
# architecture.
case "$FIELD" in
  machine) "$REAL" "$@" | sed 's/^\( *Machine: *\).*$/\1Another machine/' ;;
  float-abi) "$REAL" "$@" | sed 's/hard-float ABI/soft-float ABI/; t; s/soft-float ABI/hard-float ABI/' ;;
  pe-format) "$REAL" "$@" | sed 's/file format .*$/file format pei-i386/' ;;
  *) echo "another-header.sh: no field '$FIELD'" >&2; exit 2 ;;
esac
