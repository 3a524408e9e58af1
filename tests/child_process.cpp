#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>
#include <system_error>

extern char** environ;

namespace {

[[noreturn]] void throw_errno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void check_spawn_call(int error_code, const char* what) {
  if (error_code != 0) {
    throw std::system_error(error_code, std::generic_category(), what);
  }
}

// Keeps `descriptor` clear of 0, 1 and 2: when the test itself runs without
// a standard input, a new pipe could otherwise land on the very number it is
// meant to be copied onto in the child.
int above_standard_descriptors(int descriptor) {
  if (descriptor > STDERR_FILENO) {
    return descriptor;
  }
  const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (moved < 0) {
    throw_errno("fcntl");
  }
  close(descriptor);
  return moved;
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe make_pipe() {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw_errno("pipe2");
  }
  return {above_standard_descriptors(ends[0]), above_standard_descriptors(ends[1])};
}

// A scratch file of no name, gone once its last descriptor is closed.
int make_unlinked_file() {
  std::string path = "/tmp/power-test-XXXXXX";
  const int descriptor = mkostemp(path.data(), O_CLOEXEC);
  if (descriptor < 0) {
    throw_errno("mkostemp");
  }
  unlink(path.c_str());
  return above_standard_descriptors(descriptor);
}

void close_if_open(int& descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
}

}  // namespace

const char* describe(ChildOutput output) {
  switch (output) {
    case ChildOutput::pipe:
      return "pipe";
    case ChildOutput::closed:
      return "closed";
    case ChildOutput::full_device:
      return "full_device";
    case ChildOutput::reader_gone:
      return "reader_gone";
    case ChildOutput::size_limited_file:
      return "size_limited_file";
  }
  return "unknown";
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, ChildOutput output) {
  // The child may exit before it has taken all of its input; for the parent
  // that has to be a failed write to handle, not a signal that ends the tests.
  std::signal(SIGPIPE, SIG_IGN);

  Pipe input = make_pipe();
  Pipe error = make_pipe();
  Pipe stdout_pipe;

  posix_spawn_file_actions_t actions;
  check_spawn_call(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
  check_spawn_call(posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO),
                   "posix_spawn_file_actions_adddup2");
  switch (output) {
    case ChildOutput::pipe:
    case ChildOutput::reader_gone:
      stdout_pipe = make_pipe();
      check_spawn_call(posix_spawn_file_actions_adddup2(&actions, stdout_pipe.write, STDOUT_FILENO),
                       "posix_spawn_file_actions_adddup2");
      if (output == ChildOutput::reader_gone) {
        // Closed before the child starts, so that its very first write fails.
        close_if_open(stdout_pipe.read);
      }
      break;
    case ChildOutput::closed:
      check_spawn_call(posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO),
                       "posix_spawn_file_actions_addclose");
      break;
    case ChildOutput::full_device:
      check_spawn_call(
          posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0),
          "posix_spawn_file_actions_addopen");
      break;
    case ChildOutput::size_limited_file:
      size_limited_file_ = make_unlinked_file();
      check_spawn_call(
          posix_spawn_file_actions_adddup2(&actions, size_limited_file_, STDOUT_FILENO),
          "posix_spawn_file_actions_adddup2");
      break;
  }
  check_spawn_call(posix_spawn_file_actions_adddup2(&actions, error.write, STDERR_FILENO),
                   "posix_spawn_file_actions_adddup2");

  posix_spawnattr_t attributes;
  check_spawn_call(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  sigaddset(&default_signals, SIGXFSZ);
  check_spawn_call(posix_spawnattr_setsigdefault(&attributes, &default_signals),
                   "posix_spawnattr_setsigdefault");
  check_spawn_call(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF),
                   "posix_spawnattr_setflags");

  std::vector<std::string> arguments(command);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  // posix_spawn has no resource limits of its own: the child takes the
  // parent's, so the file size limit is the parent's for as long as the spawn
  // takes, a time in which the parent writes nothing.
  rlimit file_size{};
  if (output == ChildOutput::size_limited_file) {
    if (getrlimit(RLIMIT_FSIZE, &file_size) != 0) {
      throw_errno("getrlimit");
    }
    rlimit none = file_size;
    none.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) {
      throw_errno("setrlimit");
    }
  }
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  if (output == ChildOutput::size_limited_file && setrlimit(RLIMIT_FSIZE, &file_size) != 0) {
    throw_errno("setrlimit");
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close_if_open(input.read);
  close_if_open(stdout_pipe.write);
  close_if_open(error.write);
  input_ = input.write;
  output_ = stdout_pipe.read;
  error_ = error.read;
  if (spawned != 0) {
    pid_ = -1;
    check_spawn_call(spawned, "posix_spawnp");
  }
  if (fcntl(input_, F_SETFL, O_NONBLOCK) != 0) {
    throw_errno("fcntl");
  }
}

ChildProcess::~ChildProcess() {
  close_input();
  close_if_open(size_limited_file_);
  close_if_open(output_);
  close_if_open(error_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void ChildProcess::close_input() {
  close_if_open(input_);
  pending_input_ = {};
}

template <typename Done>
void ChildProcess::exchange(std::chrono::milliseconds patience, Done done) {
  constexpr std::size_t chunk = 64 * 1024;
  std::array<char, chunk> buffer{};
  const int timeout = patience.count() < 0 ? -1 : static_cast<int>(patience.count());
  while (!done()) {
    std::vector<pollfd> watched;
    if (input_ >= 0 && !pending_input_.empty()) {
      watched.push_back({input_, POLLOUT, 0});
    }
    for (const int descriptor : {output_, error_}) {
      if (descriptor >= 0) {
        watched.push_back({descriptor, POLLIN, 0});
      }
    }
    if (watched.empty()) {
      return;
    }
    const int ready = poll(watched.data(), watched.size(), timeout);
    if (ready < 0 && errno != EINTR) {
      throw_errno("poll");
    }
    if (ready == 0) {
      return;
    }
    for (const pollfd& entry : watched) {
      if (entry.revents == 0) {
        continue;
      }
      if (entry.fd == input_) {
        const ssize_t written =
            write(input_, pending_input_.data(), std::min(pending_input_.size(), chunk));
        if (written >= 0) {
          pending_input_.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EPIPE) {
          close_input();
        } else if (errno != EAGAIN && errno != EINTR) {
          throw_errno("write");
        }
        continue;
      }
      int& descriptor = entry.fd == output_ ? output_ : error_;
      std::string& collected = entry.fd == output_ ? outcome_.output : outcome_.error;
      const ssize_t bytes_read = read(descriptor, buffer.data(), buffer.size());
      if (bytes_read > 0) {
        collected.append(buffer.data(), static_cast<std::size_t>(bytes_read));
      } else if (bytes_read == 0) {
        close_if_open(descriptor);
      } else if (errno != EAGAIN && errno != EINTR) {
        throw_errno("read");
      }
    }
  }
}

void ChildProcess::send(std::string_view bytes) {
  pending_input_ = bytes;
  exchange(std::chrono::milliseconds(-1), [this] { return pending_input_.empty(); });
}

const std::string& ChildProcess::wait_for_output(std::string_view text,
                                                 std::chrono::milliseconds patience) {
  exchange(patience, [this, text] { return outcome_.output.find(text) != std::string::npos; });
  return outcome_.output;
}

ChildOutcome ChildProcess::finish() {
  close_input();
  exchange(std::chrono::milliseconds(-1), [] { return false; });

  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      throw_errno("wait4");
    }
  }
  pid_ = -1;
  outcome_.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  outcome_.peak_memory_kib = usage.ru_maxrss;  // Linux counts it in KiB
  return outcome_;
}

ChildOutcome run_child(const std::vector<std::string>& command, std::string_view input,
                       ChildOutput output) {
  ChildProcess child(command, output);
  child.send(input);
  return child.finish();
}
