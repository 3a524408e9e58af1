"""The parts of bench/check_throughput.py, each one job of the check."""
