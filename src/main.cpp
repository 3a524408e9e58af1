#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "pow.hpp"

namespace {

// The run's answer is its output, written and flushed by then: when any of
// it could not be written, standard output has failed, and the run with it;
// it says so on standard error as console tools do, with the failed write's
// error, which errno still holds where nothing since has set it.
int status_of_output() {
  if (std::cout) {
    return EXIT_SUCCESS;
  }
  const int error = errno;
  std::cerr << "power: write error";
  if (error != 0) {
    std::cerr << ": " << std::strerror(error);
  }
  std::cerr << '\n';
  return EXIT_FAILURE;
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

  std::cout << "Base: ";
  std::cin >> base;
  std::cout << "Esponente: ";
  std::cin >> exponent;

  const std::int32_t result = pow(base, exponent);
  std::cout << "Potenza = " << result << '\n' << std::flush;
  return status_of_output();
}
