#include "install/game_folder.h"

namespace {
const std::wstring kAppPathsKey = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";
const std::wstring kExecutableSuffix = L"\\nhl2009.exe";

// Every non-overlapping occurrence, left to right, exact case.
std::wstring RemoveAll(std::wstring text, const std::wstring &part) {
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}
} // namespace

bool LocateGameFolder(TTextField &cestaEdit, TSystemServices &system) {
  const auto key = system.OpenLocalMachineKey(kAppPathsKey);
  if (key)
    cestaEdit.SetText(key->ReadDefaultValue());
  cestaEdit.SetText(RemoveAll(cestaEdit.Text(), kExecutableSuffix));
  return key != nullptr;
}

void BrowseForGameFolder(TTextField &cestaEdit, TWindowServices &windows, TWindowHandle owner) {
  if (const auto folder = windows.SelectDirectory(owner))
    cestaEdit.SetText(*folder);
}
