#include "install/virtual_store.h"

#include "platform/base/path_text.h"

#include <vector>

std::wstring VirtualStorePathOf(const std::wstring &localAppData, const std::wstring &path) {
  const bool onADrive = path.size() > 3 && StartsWithDriveRoot(path);
  if (localAppData.empty() || !onADrive)
    return L"";
  return localAppData + L"VirtualStore\\" + path.substr(3);
}

void ReportVirtualStoreCopies(std::span<const TFileToInstall> gameFiles, TSystemServices &system,
                              TWindowServices &windows, TWindowHandle owner) {
  const std::wstring localAppData = system.LocalAppData();
  std::wstring copies;
  for (const TFileToInstall &file : gameFiles)
    if (const std::wstring copy = VirtualStorePathOf(localAppData, file.destination);
        !copy.empty() && system.FileExists(copy))
      copies += copy + L"\r\n";
  if (copies.empty())
    return;
  windows.MessageDlg(
      owner, L"Zarnik Addons",
      L"Windows keeps older copies of these add-on files for the game, and the game would use "
      L"them instead of the new ones:\r\n\r\n" +
          copies +
          L"\r\nPlease delete these files (they are in your own AppData folder), then start the "
          L"game.");
}
