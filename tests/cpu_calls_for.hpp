#pragma once

#include <string>

// The test's own reading of this CPU, apart from pow's: each architecture's
// is in tests/arch/NAME/cpu_calls_for.cpp.

// The copy that this CPU and its operating system call for, read with the
// CPU's own instructions (cpuid and xgetbv) or from the kernel's report of
// the hardware, rather than with the checks that pow makes.
std::string copy_the_cpu_calls_for();

// Which CPU this is, as ", on family F, model M" by CPUID's numbers as
// Intel's and AMD's manuals combine them, so that an emulated row shows it
// ran the CPU it is named after; "" where the architecture has no such
// numbers.
std::string cpu_signature();
