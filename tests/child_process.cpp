/*
 * Starts a child with its standard streams redirected, feeds it input, gathers what it writes and
 * reports how it ended. The constructors lead to start, which sets up the child's descriptors,
 * spawns it and keeps only the parent's ends of the pipes. After that send, wait_for_output and
 * finish all drive the same poll loop, exchange, and differ in when it stops; the bytes it reads
 * gather in outcome_. Calling finish comes last, as it closes the input and reaps the child;
 * without it, the destructor of process_ kills the child.
 */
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
#include <utility>

#include "spawn.hpp"

namespace {

[[noreturn]] void throw_errno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Keeps `descriptor` clear of 0, 1 and 2: when the test itself runs without
// a standard input, a new pipe could otherwise land on the very number it is
// meant to be copied onto in the child.
Descriptor above_standard_descriptors(Descriptor descriptor) {
  // If pipe2 returned 0, for example, the copy takes the lowest free number from 3 up, and 0 is
  // closed when the parameter goes out of scope.
  if (descriptor.number() > STDERR_FILENO) {
    return descriptor;
  }
  // fcntl is variadic by POSIX's definition.
  Descriptor moved(fcntl(descriptor.number(), F_DUPFD_CLOEXEC,  // NOLINT(*-pro-type-vararg)
                         STDERR_FILENO + 1));
  if (!moved.is_open()) {
    throw_errno("fcntl");
  }
  return moved;
}

struct Pipe {
  Descriptor read;
  Descriptor write;
};

Pipe make_pipe() {
  std::array<int, 2> ends{};
  // Close-on-exec keeps these numbers out of the child's program. A child that inherited the write
  // end of its own input would never see that input end.
  if (pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw_errno("pipe2");
  }
  // Both ends have an owner before either is moved, so that a throw from the first move still
  // closes both.
  Descriptor read_end(ends[0]);
  Descriptor write_end(ends[1]);
  return {above_standard_descriptors(std::move(read_end)),
          above_standard_descriptors(std::move(write_end))};
}

// A child may exit before it has taken all of its input; for the test that
// has to be a failed write to handle, not a signal that ends it. Set once,
// for the whole test program.
void ignore_broken_pipes() {
  static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  if (!ignored) {
    throw_errno("signal");
  }
}

// The program's two prompts, "Base: " and "Esponente: ".
constexpr rlim_t bytes_of_the_prompts = 17;

// posix_spawn has no resource limits of its own: the child takes the
// parent's. So the file size limit is `limit` for the parent while a child
// starts, a time in which the parent writes nothing.
pid_t spawn_with_file_size_limit(rlim_t limit, const std::vector<std::string>& command,
                                 const SpawnFileActions& actions,
                                 const SpawnAttributes& attributes) {
  rlimit file_size{};
  if (getrlimit(RLIMIT_FSIZE, &file_size) != 0) {
    throw_errno("getrlimit");
  }
  rlimit limited = file_size;
  // Only the soft limit goes down. The hard limit stays as it was, so the parent can raise the
  // soft one again without privileges.
  limited.rlim_cur = limit;
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
    throw_errno("setrlimit");
  }
  pid_t pid = -1;
  int spawn_error = 0;
  // A failed spawn is held as a number until the old limit is back; if it left here at once, the
  // parent would keep the child's limit for its own files.
  try {
    pid = spawn(command, actions, &attributes);
  } catch (const std::system_error& error) {
    spawn_error = error.code().value();
  }
  if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) {
    throw_errno("setrlimit");
  }
  check_spawn_call(spawn_error, "posix_spawnp");
  return pid;
}

// Reads what has come on `descriptor` into `collected`, and closes it at the
// end of its file.
void read_into(Descriptor& descriptor, std::string& collected) {
  // One read a call, of at most 64 KiB: a second could block once the pipe is empty. EAGAIN and
  // EINTR change nothing, and the caller's loop comes round again.
  std::array<char, std::size_t{64} << 10U> buffer{};
  const ssize_t bytes_read = read(descriptor.number(), buffer.data(), buffer.size());
  if (bytes_read > 0) {
    collected.append(buffer.data(), static_cast<std::size_t>(bytes_read));
  } else if (bytes_read == 0) {
    descriptor.close();
  } else if (errno != EAGAIN && errno != EINTR) {
    throw_errno("read");
  }
}

}  // namespace

Descriptor::Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // Without this test, a move onto itself would close the descriptor and lose its number.
  if (this != &other) {
    close();
    number_ = std::exchange(other.number_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() { close(); }

void Descriptor::close() {
  if (number_ >= 0) {
    ::close(number_);
    number_ = -1;
  }
}

Descriptor scratch_file(std::string_view contents) {
  // mkostemp writes the name it picks over the X's, so the path has to be a modifiable string.
  std::string path = "/tmp/power-test-XXXXXX";
  Descriptor file(mkostemp(path.data(), O_CLOEXEC));
  if (!file.is_open()) {
    throw_errno("mkostemp");
  }
  // The name goes before any later step can throw, so that no failure leaves a file behind in
  // /tmp.
  unlink(path.c_str());
  file = above_standard_descriptors(std::move(file));
  // A write may take only part of the bytes; what it took is dropped from the view and the rest is
  // tried again. An interrupted write counts as zero bytes.
  while (!contents.empty()) {
    const ssize_t written = write(file.number(), contents.data(), contents.size());
    if (written < 0 && errno != EINTR) {
      throw_errno("write");
    }
    contents.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
  }
  // A child given this file shares its offset, and would otherwise start reading at the end.
  if (lseek(file.number(), 0, SEEK_SET) != 0) {
    throw_errno("lseek");
  }
  return file;
}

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
    case ChildOutput::reader_gone_sigpipe_ignored:
      return "reader_gone_sigpipe_ignored";
    case ChildOutput::pipe_sigpipe_ignored:
      return "pipe_sigpipe_ignored";
    case ChildOutput::size_limited_file:
      return "size_limited_file";
    case ChildOutput::file_limited_to_the_prompts:
      return "file_limited_to_the_prompts";
  }
  return "unknown";
}

const char* describe(ChildInput input) {
  switch (input) {
    case ChildInput::pipe:
      return "pipe";
    case ChildInput::closed:
      return "closed";
    case ChildInput::directory:
      return "directory";
  }
  return "unknown";
}

ChildProcess::Process::~Process() {
  // An id of -1 must not reach kill, where it means every process that the caller may signal.
  if (id > 0) {
    kill(id, SIGKILL);
    waitpid(id, nullptr, 0);
  }
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, ChildOutput output,
                           ChildInput input) {
  start(command, output, input, Descriptor());
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, ChildOutput output,
                           const Descriptor& input_file) {
  start(command, output, ChildInput::pipe, input_file);
}

void ChildProcess::start(const std::vector<std::string>& command, ChildOutput output,
                         ChildInput input_kind, const Descriptor& input_file) {
  ignore_broken_pipes();
  SpawnFileActions actions;

  Pipe input;
  // An open input_file wins over input_kind; the constructor that takes a file passes pipe, which
  // counts only if that file is not open.
  if (input_file.is_open()) {
    actions.duplicate(input_file.number(), STDIN_FILENO);
  } else if (input_kind == ChildInput::closed) {
    actions.close(STDIN_FILENO);
  } else if (input_kind == ChildInput::directory) {
    actions.open(STDIN_FILENO, "/", O_RDONLY | O_DIRECTORY);
  } else {
    input = make_pipe();
    actions.duplicate(input.read.number(), STDIN_FILENO);
  }

  // The child's ends stay in these local pipes and close when start returns, even by a throw. If
  // the parent kept a write end of the output, its reads would never come to the end.
  Pipe stdout_pipe;
  switch (output) {
    case ChildOutput::pipe:
    case ChildOutput::pipe_sigpipe_ignored:
    case ChildOutput::reader_gone:
    case ChildOutput::reader_gone_sigpipe_ignored:
      stdout_pipe = make_pipe();
      actions.duplicate(stdout_pipe.write.number(), STDOUT_FILENO);
      if (output == ChildOutput::reader_gone ||
          output == ChildOutput::reader_gone_sigpipe_ignored) {
        // Closed before the child starts, so that its very first write fails.
        stdout_pipe.read.close();
      }
      break;
    case ChildOutput::closed:
      actions.close(STDOUT_FILENO);
      break;
    case ChildOutput::full_device:
      actions.open(STDOUT_FILENO, "/dev/full", O_WRONLY);
      break;
    case ChildOutput::size_limited_file:
    case ChildOutput::file_limited_to_the_prompts:
      size_limited_file_ = scratch_file("");
      actions.duplicate(size_limited_file_.number(), STDOUT_FILENO);
      break;
  }

  Pipe error = make_pipe();
  actions.duplicate(error.write.number(), STDERR_FILENO);

  SpawnAttributes attributes;
  // SIGPIPE stays ignored, as this process ignores it, where asked.
  if (output == ChildOutput::reader_gone_sigpipe_ignored ||
      output == ChildOutput::pipe_sigpipe_ignored) {
    attributes.set_default_action({SIGXFSZ});
  } else {
    attributes.set_default_action({SIGPIPE, SIGXFSZ});
  }
  if (size_limited_file_.is_open()) {
    // "Base: " is 6 bytes and "Esponente: " is 11, so a limit of 17 lets both prompts through and
    // stops the next byte; a limit of 0 stops the very first.
    const rlim_t limit =
        output == ChildOutput::file_limited_to_the_prompts ? bytes_of_the_prompts : 0;
    process_.id = spawn_with_file_size_limit(limit, command, actions, attributes);
  } else {
    process_.id = spawn(command, actions, &attributes);
  }

  // The child holds its own copies of the ends it uses.
  input_ = std::move(input.write);
  output_ = std::move(stdout_pipe.read);
  error_ = std::move(error.read);
  // POLLOUT promises some room, not room for a whole chunk. A blocking write could wait for a
  // child that is itself waiting for its full output pipe to be read. The flag is on the parent's
  // end alone, so the child's reads still block.
  if (input_.is_open() &&
      fcntl(input_.number(), F_SETFL, O_NONBLOCK) != 0) {  // NOLINT(*-pro-type-vararg)
    throw_errno("fcntl");
  }
}

void ChildProcess::close_input() {
  input_.close();
  // Dropping the bytes also meets the condition that send waits for.
  pending_input_ = {};
}

void ChildProcess::write_pending_input() {
  constexpr std::size_t chunk = std::size_t{64} << 10U;
  // If 100,000 bytes are pending, at most 65,536 are offered; if the pipe takes 40,000 of them,
  // 60,000 stay for the next round.
  const ssize_t written =
      write(input_.number(), pending_input_.data(), std::min(pending_input_.size(), chunk));
  if (written >= 0) {
    pending_input_.remove_prefix(static_cast<std::size_t>(written));
  } else if (errno == EPIPE) {
    close_input();
  } else if (errno != EAGAIN && errno != EINTR) {
    throw_errno("write");
  }
}

std::vector<pollfd> ChildProcess::descriptors_to_watch() const {
  std::vector<pollfd> watched;
  // The input is watched only while there is something to write: an idle pipe with room is always
  // ready, and poll would return at once, over and over.
  if (input_.is_open() && !pending_input_.empty()) {
    watched.push_back({input_.number(), POLLOUT, 0});
  }
  for (const Descriptor* descriptor : {&output_, &error_}) {
    if (descriptor->is_open()) {
      watched.push_back({descriptor->number(), POLLIN, 0});
    }
  }
  return watched;
}

void ChildProcess::move_bytes(const std::vector<pollfd>& ready) {
  for (const pollfd& entry : ready) {
    // Any event counts, not just the one asked for: a pipe whose other end has gone may report
    // only POLLHUP or POLLERR, and the read or write then finds the end or the error. After an
    // interrupted poll all are still 0, and nothing moves.
    if (entry.revents == 0) {
      continue;
    }
    if (entry.fd == input_.number()) {
      write_pending_input();
    } else if (entry.fd == output_.number()) {
      read_into(output_, outcome_.output);
    } else {
      read_into(error_, outcome_.error);
    }
  }
}

template <typename Done>
void ChildProcess::exchange(std::chrono::milliseconds patience, Done done) {
  // The time starts afresh with each poll, so it bounds silence and not the whole wait: with
  // 10,000 ms, a child that writes every 9 seconds is never given up on.
  const int timeout = patience.count() < 0 ? -1 : static_cast<int>(patience.count());
  while (!done()) {
    std::vector<pollfd> watched = descriptors_to_watch();
    // With no descriptors and no timeout, poll would wait for ever.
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
    move_bytes(watched);
  }
}

void ChildProcess::send(std::string_view bytes) {
  // This is a view, not a copy, so the caller's bytes must last until send returns. By then the
  // pipe has taken them, though the child may not have read them yet.
  pending_input_ = bytes;
  exchange(std::chrono::milliseconds(-1), [this] { return pending_input_.empty(); });
}

const std::string& ChildProcess::wait_for_output(std::string_view text,
                                                 std::chrono::milliseconds patience) {
  // The search covers all output so far, so text split over two reads is found, and text that came
  // earlier ends the wait at once.
  exchange(patience, [this, text] { return outcome_.output.find(text) != std::string::npos; });
  return outcome_.output;
}

void ChildProcess::close_output() { output_.close(); }

ChildOutcome ChildProcess::finish() {
  // The order matters: a child that reads to the end of its input needs it closed first, and one
  // blocked on a full output pipe cannot exit until that is read.
  close_input();
  exchange(std::chrono::milliseconds(-1), [] { return false; });

  int status = 0;
  rusage usage{};
  while (wait4(process_.id, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      throw_errno("wait4");
    }
  }
  // Once reaped, the id may be given to another process, which the destructor must not kill.
  process_.id = -1;
  // A child ended by SIGPIPE, signal 13, gives 141.
  outcome_.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  // Linux counts it in KiB; glibc declares the field in an anonymous union.
  outcome_.peak_memory_kib = usage.ru_maxrss;  // NOLINT(*-pro-type-union-access)
  if (size_limited_file_.is_open()) {
    // The child's writes moved the shared offset to the end of what it wrote.
    if (lseek(size_limited_file_.number(), 0, SEEK_SET) != 0) {
      throw_errno("lseek");
    }
    // read_into closes the file at its end, which ends this loop.
    while (size_limited_file_.is_open()) {
      read_into(size_limited_file_, outcome_.output);
    }
  }
  return outcome_;
}

ChildOutcome run_child(const std::vector<std::string>& command, std::string_view input,
                       ChildOutput output) {
  ChildProcess child(command, output);
  child.send(input);
  return child.finish();
}

ChildOutcome run_child(const std::vector<std::string>& command, ChildInput input,
                       ChildOutput output) {
  ChildProcess child(command, output, input);
  return child.finish();
}
