# The other architectures have one copy, the baseline, and so no rule to
# test on emulated CPUs.
