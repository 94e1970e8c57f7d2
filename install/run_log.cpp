#include "install/run_log.h"

#include "platform/base/decimal_text.h"

namespace {
void AppendUtf8(std::string &out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::wstring TwoDigits(int value) { return (value < 10 ? L"0" : L"") + DecimalText(value); }

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
} // namespace

std::string Utf8Of(std::wstring_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // wchar_t is 16 bits on Windows and 32 on Linux: only the low 16 bits of a unit pair up.
    char32_t unit = static_cast<char32_t>(text[i]);
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || unit > 0x10FFFF) {
      unit = 0xFFFD;
    }
    AppendUtf8(out, unit);
  }
  return out;
}

std::string TRunLog::FileLine(const std::wstring &line) { return Utf8Of(line) + "\r\n"; }

std::string TRunLog::FileText() const {
  std::string text = "\xEF\xBB\xBF";
  for (const std::wstring &line : lines_)
    text += FileLine(line);
  return text;
}

std::wstring_view ActorName(TFileActor actor) {
  switch (actor) {
  case TFileActor::Installer:
    return L"the installer";
  case TFileActor::InstallerForAdministrators:
    return L"the installer, for administrators only";
  }
  return L"?";
}

std::wstring HexText(const TDigest &digest) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text;
  for (const std::byte b : digest) {
    text += kDigits[std::to_integer<unsigned>(b) >> 4];
    text += kDigits[std::to_integer<unsigned>(b) & 0xF];
  }
  return text;
}

std::wstring TimeText(const TLocalTime &time, wchar_t timeSeparator) {
  return DecimalText(time.year) + L'-' + TwoDigits(time.month) + L'-' + TwoDigits(time.day) + L' ' +
         TwoDigits(time.hour) + timeSeparator + TwoDigits(time.minute) + timeSeparator +
         TwoDigits(time.second);
}
