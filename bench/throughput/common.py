"""What every part of the throughput check shares: its bound, and its error."""

import subprocess

MAX_RATIO = 1.10
ITERATIONS = 400


class CheckError(Exception):
    pass


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, check=False, **kwargs)
    if result.returncode != 0:
        raise CheckError(f"{' '.join(map(str, command))} failed:\n{result.stdout}{result.stderr}")
    return result.stdout
