// The least that a program printing power's output for "2 10" can do: one
// write, no standard streams, no reading. Starting it is the floor that the
// start-up benchmark measures the program against.

#include <unistd.h>

int main() {
  constexpr char output[] = "Base: Esponente: Potenza = 1024\n";
  return write(STDOUT_FILENO, output, sizeof output - 1) < 0 ? 1 : 0;
}
