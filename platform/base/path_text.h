#pragma once

#include <string>
#include <string_view>

// Paths as Windows spells them, without the system: ASCII letters only, so that no locale takes part.

constexpr bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

constexpr wchar_t AsciiUpper(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// True for a path on a drive, "X:\" and what follows: no relative, UNC or device form.
constexpr bool StartsWithDriveRoot(std::wstring_view path) {
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// The folder that holds path, with its separator, so that a drive's root stays a root: "C:\Games\"
// for "C:\Games\nhl.exe", "C:\" for "C:\nhl.exe".
inline std::wstring FolderOf(const std::wstring &path) { return path.substr(0, path.rfind(L'\\') + 1); }

// The same folder as a player reads it in a message: "C:\Games".
inline std::wstring FolderNameOf(const std::wstring &path) { return path.substr(0, path.rfind(L'\\')); }

inline std::wstring WithBackslash(const std::wstring &folder) {
  return folder.ends_with(L'\\') ? folder : folder + L'\\';
}
