#include <csignal>
#include <cstdint>
#include <iostream>

#include "pow.hpp"

int main() {
  // A reader that has gone away, or a file size limit that the output
  // crosses, must not end the run with a signal: the write just fails, goes
  // unnoticed like any other, and the status stays 0.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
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
  return 0;
}
