#include "checks/runner/install_log.h"

#include <cstddef>
#include <optional>
#include <span>
#include <sstream>

#include "checks/runner/child_process.h"
#include "checks/runner/file_tree.h"
#include "platform/base/sha256.h"

namespace {
std::wstring HexOf(const TDigest &digest) {
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring hex;
  for (const std::byte b : digest) {
    hex += kDigits[std::to_integer<unsigned>(b) >> 4];
    hex += kDigits[std::to_integer<unsigned>(b) & 15];
  }
  return hex;
}

// "File NAME: SIZE bytes, SHA-256 HEX, to PATH as WHO: replaced"
std::optional<std::wstring> FileLineFault(const std::wstring &line) {
  const std::size_t digestAt = line.find(L"SHA-256 "), toAt = line.find(L", to "), asAt = line.rfind(L" as ");
  if (digestAt == std::wstring::npos || toAt == std::wstring::npos || asAt == std::wstring::npos ||
      asAt < toAt)
    return L"a file's line without its digest or place: " + line;
  if (!line.ends_with(L": replaced"))
    return L"a file not put in place: " + line;
  const std::wstring digest = line.substr(digestAt + 8, toAt - digestAt - 8);
  const std::wstring place = line.substr(toAt + 5, asAt - toAt - 5);
  const std::optional<std::string> bytes = ReadWholeFile(place);
  if (!bytes)
    return L"not at its place: " + place;
  TSha256 hash;
  hash.Add(std::as_bytes(std::span(bytes->data(), bytes->size())));
  if (HexOf(hash.Finish()) != digest)
    return L"not the bytes the log names: " + place;
  return std::nullopt;
}
} // namespace

std::vector<std::wstring> InstallLogFaults(const std::wstring &path, std::wstring &text) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes)
    return {L"no log at " + path};
  std::vector<std::wstring> faults;
  if (!bytes->starts_with("\xEF\xBB\xBF"))
    faults.push_back(L"the log does not start with UTF-8's mark");
  text = TextOfBytes(bytes->substr(bytes->starts_with("\xEF\xBB\xBF") ? 3 : 0));
  std::wistringstream in(text);
  std::wstring last;
  std::size_t files = 0;
  for (std::wstring line; std::getline(in, line);) {
    if (!line.empty() && line.back() == L'\r')
      line.pop_back();
    if (line.starts_with(L"File ")) {
      ++files;
      if (const auto fault = FileLineFault(line))
        faults.push_back(*fault);
    }
    if (!line.empty())
      last = line;
  }
  if (files == 0)
    faults.push_back(L"the log names no file");
  if (!last.ends_with(L"with exit code 0"))
    faults.push_back(L"the log does not end with exit code 0: " + last);
  return faults;
}
