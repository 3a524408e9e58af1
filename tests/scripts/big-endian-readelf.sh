#!/bin/sh
# A readelf that reads every file as a big-endian program, for the package
# test's control of the RPM architecture's byte order.
echo "ELF Header:"
echo "  Data:                              2's complement, big endian"
