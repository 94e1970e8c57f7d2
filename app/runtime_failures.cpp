// The standard library reports a misuse (a string or vector past its largest size, an index out of
// range) by throwing from these functions. Its own versions bring in its whole exception hierarchy
// and a second string implementation, a fifth of the program's size; these report the same
// failures as the program's own. A newly used function of this family that is not defined here
// pulls the library's versions back in, which the linker reports as a multiple definition.
#include <new>
#include <string>

#include "platform/base/failure.h"

namespace {
[[noreturn]] void FailInternally(const char *what) {
  std::wstring message(L"Internal error: ");
  for (; *what; ++what) // the library's texts are ASCII
    message += static_cast<wchar_t>(static_cast<unsigned char>(*what));
  throw EFailure(std::move(message));
}
} // namespace

namespace std {
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char *what) { FailInternally(what); }
void __throw_logic_error(const char *what) { FailInternally(what); }
void __throw_out_of_range_fmt(const char *format, ...) { FailInternally(format); }
} // namespace std
