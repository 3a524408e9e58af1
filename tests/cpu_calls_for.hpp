#pragma once

#include <string>

// The test's own reading of this CPU, apart from pow's: each architecture's
// is in tests/arch/NAME/cpu_calls_for.cpp.

// The copy that this CPU and its operating system call for, read with the
// CPU's own instructions (cpuid and xgetbv) or from the kernel's report of
// the hardware, rather than with the checks that pow makes.
std::string copy_the_cpu_calls_for();

// Which CPU this is, as the test itself reads it, so that an emulated row
// shows that it ran the CPU it is named after: on x86 ", on family F,
// model M", by CPUID's numbers as Intel's and AMD's manuals combine them;
// elsewhere ", reading \"WORDS\"", what it reads of the CPU in the words of
// its architecture's table of CPUs (reads:).
std::string cpu_as_read();
