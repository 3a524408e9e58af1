#pragma once

// Runs a program as a child process for the end-to-end tests, with the calls
// of Linux: pipe2, posix_spawn, poll and wait4.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// Where a child's standard output goes.
enum class ChildOutput {
  pipe,         // a pipe that the parent reads
  closed,       // no file at all: descriptor 1 is closed
  full_device,  // /dev/full, where every write fails with "no space left"
  reader_gone,  // a pipe whose reading end is already closed
  // a regular file that the child may not make any larger: RLIMIT_FSIZE is 0
  size_limited_file,
};

// The name of `output`, for messages.
const char* describe(ChildOutput output);

// What a child left behind once it had exited.
struct ChildOutcome {
  std::string output;
  std::string error;
  int status = -1;            // the exit code, or 128 plus the signal that ended it
  long peak_memory_kib = -1;  // the largest resident set the child had
};

// A program run as a separate process, its standard input and error on pipes
// and its standard output where `output` says. The child starts with the
// default actions for SIGPIPE and SIGXFSZ, whatever the parent has chosen for
// itself.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& command,
                        ChildOutput output = ChildOutput::pipe);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  // Hands `bytes` to the child's standard input, reading its output meanwhile
  // so that neither side can block the other. Bytes the child no longer takes,
  // because it has closed its input, are dropped.
  void send(std::string_view bytes);

  // Reads the child's standard output until it holds `text`, or nothing new has
  // come for `patience`, and returns what has come so far.
  const std::string& wait_for_output(std::string_view text, std::chrono::milliseconds patience);

  // Ends the child's standard input, reads its output to the end and waits for
  // it to exit.
  ChildOutcome finish();

 private:
  // Moves bytes between the pipes until none can move for `patience`, or
  // `done` says so; a negative patience waits for as long as it takes.
  template <typename Done>
  void exchange(std::chrono::milliseconds patience, Done done);
  void close_input();

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  int size_limited_file_ = -1;
  std::string_view pending_input_;
  ChildOutcome outcome_;
};

// Runs `command` with `input` as its whole standard input and returns what it left.
ChildOutcome run_child(const std::vector<std::string>& command, std::string_view input,
                       ChildOutput output = ChildOutput::pipe);
