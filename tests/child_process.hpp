#pragma once

// Runs a program as a child process for the end-to-end tests, with the calls
// of Linux: pipe2, posix_spawn, poll and wait4.

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a child's standard output goes.
enum class ChildOutput : std::uint8_t {
  pipe,         // a pipe that the parent reads
  closed,       // no file at all: descriptor 1 is closed
  full_device,  // /dev/full, where every write fails with "no space left"
  reader_gone,  // a pipe whose reading end is already closed
  // the same, the child started with SIGPIPE ignored, as a parent that
  // ignores it passes on
  reader_gone_sigpipe_ignored,
  // a pipe that the parent reads until it closes it (close_output), the
  // child started with SIGPIPE ignored
  pipe_sigpipe_ignored,
  // a regular file that the child may not make any larger: RLIMIT_FSIZE is 0
  size_limited_file,
  // a regular file that the child may make no larger than the 17 bytes of
  // the program's two prompts
  file_limited_to_the_prompts,
};

// Where a child's standard input comes from, when not from a file that the
// parent has open.
enum class ChildInput : std::uint8_t {
  pipe,       // a pipe that the parent writes
  closed,     // no file at all: descriptor 0 is closed
  directory,  // the root folder, open for reading, which every read refuses
};

// The name of `output`, for messages.
const char* describe(ChildOutput output);
const char* describe(ChildInput input);

// What a child left behind once it had exited.
struct ChildOutcome {
  std::string output;  // from the pipe, or what the child wrote to its file
  std::string error;
  int status = -1;            // the exit code, or 128 plus the signal that ended it
  long peak_memory_kib = -1;  // the largest resident set the child had
};

// An open file descriptor, closed by its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept;
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor();

  [[nodiscard]] int number() const { return number_; }
  [[nodiscard]] bool is_open() const { return number_ >= 0; }
  void close();

 private:
  int number_ = -1;
};

// A scratch file of no name that holds `contents`, open for reading and
// writing at its start, and gone once its last descriptor is closed.
Descriptor scratch_file(std::string_view contents);

// A program run as a separate process, its standard error on a pipe, its
// standard input where `input` says or on `input_file` (which the child
// shares with the parent, offset included), and its standard output where
// `output` says. The child starts with the default actions for SIGPIPE
// (unless `output` says otherwise) and SIGXFSZ, whatever the parent has
// chosen for itself. A child that is still running when its owner goes is
// killed and waited for.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& command,
                        ChildOutput output = ChildOutput::pipe,
                        ChildInput input = ChildInput::pipe);
  ChildProcess(const std::vector<std::string>& command, ChildOutput output,
               const Descriptor& input_file);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess() = default;

  // Hands `bytes` to the child's standard input, reading its output meanwhile
  // so that neither side can block the other. Bytes the child no longer takes,
  // because it has closed its input, are dropped.
  void send(std::string_view bytes);

  // Reads the child's standard output until it holds `text`, or nothing new has
  // come for `patience`, and returns what has come so far.
  const std::string& wait_for_output(std::string_view text, std::chrono::milliseconds patience);

  // Closes the parent's end of the child's standard output, as a reader that
  // goes away does.
  void close_output();

  // Ends the child's standard input, reads its output to the end and waits for
  // it to exit.
  ChildOutcome finish();

 private:
  // The child's process id, killed and waited for if the owner goes first.
  class Process {
   public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&&) = delete;
    Process& operator=(Process&&) = delete;
    ~Process();

    pid_t id = -1;
  };

  void start(const std::vector<std::string>& command, ChildOutput output, ChildInput input,
             const Descriptor& input_file);

  // Moves bytes between the pipes until none can move for `patience`, or
  // `done` says so; a negative patience waits for as long as it takes.
  template <typename Done>
  void exchange(std::chrono::milliseconds patience, Done done);
  [[nodiscard]] std::vector<pollfd> descriptors_to_watch() const;
  void move_bytes(const std::vector<pollfd>& ready);
  void write_pending_input();
  void close_input();

  // Declared first, so that the child is killed and waited for only once
  // its pipes are closed.
  Process process_;
  Descriptor input_;
  Descriptor output_;
  Descriptor error_;
  Descriptor size_limited_file_;
  std::string_view pending_input_;
  ChildOutcome outcome_;
};

// Runs `command` with `input` as its whole standard input and returns what it left.
ChildOutcome run_child(const std::vector<std::string>& command, std::string_view input,
                       ChildOutput output = ChildOutput::pipe);

// Runs `command` with standard input where `input` says, and nothing to send,
// and returns what it left.
ChildOutcome run_child(const std::vector<std::string>& command, ChildInput input,
                       ChildOutput output = ChildOutput::pipe);
