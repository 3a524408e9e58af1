// The least that a program printing power's output for "2 10" can do: one
// write, no standard streams, no reading. Starting it is the floor that the
// start-up benchmark measures the program against.

#include <unistd.h>

#include <string_view>

int main() {
  constexpr std::string_view output = "Base: Esponente: Potenza = 1024\n";
  return write(STDOUT_FILENO, output.data(), output.size()) < 0 ? 1 : 0;
}
