#include "platform/base/message_inserts.h"

namespace {
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The length of the insert at position, 0 when there is none.
std::size_t InsertLength(std::wstring_view message, std::size_t position) {
  if (message[position] != L'%' || position + 1 >= message.size() || !IsDigit(message[position + 1]) ||
      message[position + 1] == L'0')
    return 0;
  std::size_t end = position + 2;
  if (end < message.size() && IsDigit(message[end]))
    ++end;
  if (end < message.size() && message[end] == L'!') {
    const std::size_t close = message.find(L'!', end + 1);
    if (close != std::wstring_view::npos)
      end = close + 1;
  }
  return end - position;
}
} // namespace

std::optional<std::wstring> FillInserts(std::wstring_view message, std::wstring_view subject) {
  std::wstring filled;
  for (std::size_t i = 0; i < message.size();) {
    if (const std::size_t length = InsertLength(message, i)) {
      if (subject.empty())
        return std::nullopt;
      filled += subject;
      i += length;
    } else {
      filled += message[i++];
    }
  }
  return filled;
}
