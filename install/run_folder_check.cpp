#include "install/run_folder_check.h"

#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"
#include "platform/base/path_text.h"

namespace {
// The first folder's name that Windows would shorten: one ending in a space or a dot ("." and ".."
// name the folder itself and its parent); "" when there is none.
std::wstring NameWindowsShortens(const std::wstring &folder) {
  std::size_t start = 3;
  while (start < folder.size()) {
    std::size_t end = folder.find(L'\\', start);
    if (end == std::wstring::npos)
      end = folder.size();
    const std::wstring name = folder.substr(start, end - start);
    if (!name.empty() && name != L"." && name != L".." && (name.back() == L' ' || name.back() == L'.'))
      return name;
    start = end + 1;
  }
  return L"";
}

std::size_t LengthWithoutSeparator(const std::wstring &folder) {
  std::size_t length = folder.size();
  while (length > 3 && folder[length - 1] == L'\\')
    --length;
  return length;
}

EFailure CannotInstallInto(const std::wstring &folder, const std::wstring &why) {
  return EFailure(L"Unable to install into \"" + folder + L"\": " + why);
}
} // namespace

void CheckRunFolder(const std::wstring &folder) {
  if (!StartsWithDriveRoot(folder))
    throw CannotInstallInto(folder, L"the game folder must be given in full, from its drive, such as "
                                    L"C:\\Games\\NHL 09.");
  if (const std::wstring name = NameWindowsShortens(folder); !name.empty())
    throw CannotInstallInto(folder, L"the name \"" + name +
                                        L"\" ends in a space or a dot, which Windows drops from a folder's "
                                        L"name, so the path does not name the folder as it was typed.");
  if (const std::size_t length = LengthWithoutSeparator(folder); length > kLongestGameFolder)
    throw CannotInstallInto(folder, L"its path is " + DecimalText(length) +
                                        L" characters long, and the import script can run only in a "
                                        L"folder of at most " +
                                        DecimalText(kLongestGameFolder) +
                                        L". Please move the game to a folder with a shorter path, then "
                                        L"start the installer again.");
}
