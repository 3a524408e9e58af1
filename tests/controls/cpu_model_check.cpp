// A control of program.runtime_link: a program that links the compiler
// runtime's CPU model check, whose constructor asks the CPU on every start,
// as a `__builtin_cpu_supports` in the program would make it.
int main() { return __builtin_cpu_supports("avx2") ? 0 : 1; }
