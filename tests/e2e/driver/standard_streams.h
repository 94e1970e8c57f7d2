#pragma once

#include <string>
#include <string_view>

// Writes the text as UTF-8 bytes, unchanged (no line-end translation), so a test can compare
// texts exactly, "\r\n" included.
void Print(std::wstring_view text);
void PrintError(std::wstring_view text);

// One line of UTF-8 from standard input, without its line end; false at the end of input.
bool ReadLine(std::wstring &line);
