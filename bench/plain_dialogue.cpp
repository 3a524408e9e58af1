// The program's dialogue written the plainest way, with the standard streams
// and a loop of its own, linked as the program is: what any C++ program that
// asks and answers so pays to start. The start-up benchmark sets the program
// beside it, so that whatever the program adds at start shows.

#include <cstdint>
#include <iostream>

int main() {
  std::int32_t base = 0;
  std::int32_t exponent = 0;
  std::cout << "Base: ";
  std::cin >> base;
  std::cout << "Esponente: ";
  std::cin >> exponent;
  std::uint32_t power = 1;
  for (std::int32_t step = 0; step < exponent; ++step) {
    power *= static_cast<std::uint32_t>(base);
  }
  std::cout << "Potenza = " << static_cast<std::int32_t>(power) << '\n' << std::flush;
  return 0;
}
