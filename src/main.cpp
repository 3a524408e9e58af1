#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "pow.hpp"

namespace {

// How a standard stream failed: the error of its first failed read or write,
// taken at once, as every later call may set errno again.
struct StreamFailure {
  bool failed = false;
  int error = 0;
};

// Notes the stream's failure the first time it shows.
void note_failure(StreamFailure& failure, bool stream_failed) {
  if (stream_failed && !failure.failed) {
    failure = {true, errno};
  }
}

// Standard output fails with the first write of it that fails.
bool output_failed() { return !std::cout; }

// Standard input fails with a read that the system refuses (a folder, a
// closed descriptor), or a number that cannot be held in memory while it is
// read (libc++ gathers all its digits first). Its end, and a number that
// does not parse, are no failure: the dialogue goes on with what was read.
bool input_failed() { return std::ferror(stdin) != 0 || std::cin.bad(); }

// "power: WHAT error: REASON" on standard error, as console tools say it, in
// one write, so that it cannot interleave with another writer's line; made
// in a buffer of its own, as a failing run may have no memory to spare.
void report(const char* what, const StreamFailure& failure) {
  constexpr std::size_t longest_line = 256;
  std::array<char, longest_line> line{};
  const char* reason = failure.error != 0 ? std::strerror(failure.error) : nullptr;
  // C's formatted output, which writes into the buffer and allocates nothing.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
  std::snprintf(line.data(), line.size(), "power: %s error%s%s\n", what,
                reason != nullptr ? ": " : "", reason != nullptr ? reason : "");
  std::cerr << line.data();
}

// Writes `prompt` to standard output and flushes it at once, as the tie of
// standard input to standard output would before the read that follows, so
// that a write that fails is noted before the read can set errno.
void write_prompt(const char* prompt, StreamFailure& output) {
  std::cout << prompt << std::flush;
  note_failure(output, output_failed());
}

// Reads `number` by formatted integer input.
void read_number(std::int32_t& number, StreamFailure& input) {
  std::cin >> number;
  note_failure(input, input_failed());
}

// The run's answer is its output: where a write failed, the run failed, and
// so it did where its input could not be read.
int status_of(const StreamFailure& output, const StreamFailure& input) {
  if (output.failed) {
    report("write", output);
  }
  if (input.failed) {
    report("read", input);
  }
  return output.failed || input.failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main() {
  // A file size limit that the output crosses fails the write, which the
  // run then reports, rather than ending it with a signal. A reader that
  // has gone away ends it by SIGPIPE's default action, as it ends cat; where
  // SIGPIPE is ignored, that write fails and is reported too.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif

  // A read that takes nothing (end of input, or a stream that has already
  // failed) leaves its number as it was, so both start at 0.
  std::int32_t base = 0;
  std::int32_t exponent = 0;
  StreamFailure output;
  StreamFailure input;

  write_prompt("Base: ", output);
  read_number(base, input);
  write_prompt("Esponente: ", output);
  read_number(exponent, input);

  const std::int32_t result = pow(base, exponent);
  std::cout << "Potenza = " << result << '\n' << std::flush;
  note_failure(output, output_failed());
  return status_of(output, input);
}
