#pragma once

// Nothing to read: every CPU runs the baseline.
struct NoReading {};
using CpuReading = NoReading;
