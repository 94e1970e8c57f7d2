// The runtime's default terminate handler prints the exception's demangled type to the console, which
// a windowed program does not have; its demangler would be a sixth of the program's code. Nothing is
// lost: every failure is caught and reported before it could reach terminate.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx
