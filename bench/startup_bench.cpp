// Whole runs of the program on the input "2 10", against the floor of
// starting a process, against the same dialogue written plainly with the
// standard streams, against the same program linked with the shared
// runtime, and against the tools a user might call instead where they are
// installed. Each run is timed from its spawn to its exit, its output thrown
// away. The rounds interleave the programs, so that whatever else the
// machine does meets them all alike, and each program's time is reported as
// the median of its ratio to the floor's time in the same round.
//
//   startup_bench [--rounds=N]

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "spawn.hpp"

namespace {

struct Contender {
  std::string name;
  std::vector<std::string> command;
  std::string input;  // the question "2 10", in the program's own language
};

// A contender that is installed, with the file that holds its input and the
// times of its runs.
struct Entrant {
  Contender contender;
  std::string input_path;
  std::vector<double> microseconds;
  std::vector<double> ratios_to_floor;
};

std::vector<Contender> contenders() {
  return {
      {"floor", {POWER_STARTUP_FLOOR}, "2 10\n"},
      {"plain dialogue", {POWER_PLAIN_DIALOGUE}, "2 10\n"},
      {"power", {POWER_PROGRAM}, "2 10\n"},
#if defined(POWER_SHARED_RUNTIME_PROGRAM)
      {"power, shared runtime", {POWER_SHARED_RUNTIME_PROGRAM}, "2 10\n"},
#endif
      {"dc", {"dc"}, "2 10^p\n"},
      {"awk", {"awk", "{ print $1 ^ $2 }"}, "2 10\n"},
      {"bc", {"bc"}, "2^10\n"},
      // expr has no power; a product with the same result stands in.
      {"expr", {"expr", "2", "*", "512"}, ""},
  };
}

bool on_path(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return access(program.c_str(), X_OK) == 0;
  }
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    folder += '/';
    folder += program;
    if (access(folder.c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

// Runs the contender once, its standard input from its input file and its
// standard output to `output_path`, and returns the microseconds from the
// spawn to the exit.
double run_once(const Entrant& entrant, const char* output_path) {
  SpawnFileActions actions;
  actions.open(STDIN_FILENO, entrant.input_path.c_str(), O_RDONLY);
  actions.open(STDOUT_FILENO, output_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  actions.open(STDERR_FILENO, "/dev/null", O_WRONLY);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = spawn(entrant.contender.command, actions);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "waitpid");
    }
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(entrant.contender.name + " did not exit with status 0");
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Runs every installed contender `rounds` times over, interleaved, and
// prints the table.
int run(int rounds) {
  std::string scratch = "/tmp/power-startup-XXXXXX";
  if (mkdtemp(scratch.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string output_path = scratch + "/output";

  std::vector<Entrant> entrants;
  for (const Contender& contender : contenders()) {
    if (!on_path(contender.command.front())) {
      std::cout << contender.name << ": not installed, left out\n";
      continue;
    }
    const std::string input_path = scratch + "/input-" + std::to_string(entrants.size());
    std::ofstream(input_path) << contender.input;
    entrants.push_back({contender, input_path, {}, {}});
  }

  // Each entrant must answer 1024 before it is timed; this round also
  // brings the programs into the page cache.
  for (const Entrant& entrant : entrants) {
    run_once(entrant, output_path.c_str());
    std::ifstream output_file(output_path);
    const std::string output{std::istreambuf_iterator<char>(output_file), {}};
    if (output.find("1024") == std::string::npos) {
      std::cerr << "startup_bench: " << entrant.contender.name << " printed \"" << output
                << "\", not 1024\n";
      return 1;
    }
  }

  // Each round starts at the next entrant, so that none always follows the
  // same one. The floor is the first.
  const std::size_t count = entrants.size();
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> times(count);
    for (std::size_t step = 0; step < count; ++step) {
      const std::size_t index = (static_cast<std::size_t>(round) + step) % count;
      times[index] = run_once(entrants[index], "/dev/null");
    }
    for (std::size_t index = 0; index < count; ++index) {
      entrants[index].microseconds.push_back(times[index]);
      entrants[index].ratios_to_floor.push_back(times[index] / times.front());
    }
  }
  std::remove(output_path.c_str());
  for (const Entrant& entrant : entrants) {
    std::remove(entrant.input_path.c_str());
  }
  rmdir(scratch.c_str());

  std::printf("%d rounds of whole runs on \"2 10\", interleaved\n\n", rounds);
  std::printf("%-24s %12s %10s\n", "program", "median (us)", "x floor");
  for (const Entrant& entrant : entrants) {
    std::printf("%-24s %12.0f %10.2f\n", entrant.contender.name.c_str(),
                median(entrant.microseconds), median(entrant.ratios_to_floor));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 300;
  const std::string_view rounds_option = "--rounds=";
  for (const std::string_view argument :
       std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
    if (argument.starts_with(rounds_option)) {
      rounds = std::atoi(std::string(argument.substr(rounds_option.size())).c_str());
    } else {
      std::cerr << "usage: startup_bench [--rounds=N]\n";
      return 2;
    }
  }
  if (rounds < 1) {
    std::cerr << "startup_bench: --rounds must be at least 1\n";
    return 2;
  }
  try {
    return run(rounds);
  } catch (const std::exception& error) {
    std::cerr << "startup_bench: " << error.what() << "\n";
    return 1;
  }
}
