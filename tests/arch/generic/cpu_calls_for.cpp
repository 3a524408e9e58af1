/*
 * Answers with constants, reading nothing from the CPU: baseline, and no words.
 */
#include "cpu_calls_for.hpp"

#include <string>

std::string copy_the_cpu_calls_for() { return "baseline"; }

std::string cpu_as_read() { return R"(, reading "")"; }
