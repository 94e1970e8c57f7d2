#include "install_rights.h"

#include "failure.h"

namespace {
const std::wstring kWhyAsTheUser = L"users other than administrators can change the game's folders, so "
                                   L"the add-ons are installed there with your own rights";

ENoDesktopUser NoDesktopShell(const std::wstring &gameFolder) {
  return ENoDesktopUser(L"Unable to install into \"" + gameFolder + L"\": " + kWhyAsTheUser +
                        L", and the import script must then be started through the Windows desktop, which is "
                        L"not running. Please sign out of Windows and in again, then start the installer "
                        L"again. Nothing was installed.");
}

EFailure Refused(const std::wstring &what, const std::wstring &path) {
  return EFailure(L"Unable to install \"" + path + L"\": " + kWhyAsTheUser + L", and you may not " + what +
                  L". Please ask an administrator to let only administrators change the game folder, or "
                  L"to let you change \"" +
                  path + L"\", then start the installer again. Nothing was installed.");
}

std::wstring FolderOf(const std::wstring &path) { return path.substr(0, path.rfind(L'\\')); }
} // namespace

TInstallRights DecideInstallRights(THostSystem host, const std::wstring &gameFolder,
                                   TSystemServices &system) {
  if (host == THostSystem::kWine)
    return {TFileActor::Installer, TFileActor::Installer, true, gameFolder};
  // Where others than administrators can change the tree, the script must not run elevated, as what
  // it reads and starts may not be what was written.
  std::unique_ptr<TGameTree> tree = system.HoldGameTree(gameFolder);
  const bool onlyAdministrators = tree->OnlyAdministratorsCanChange();
  return {onlyAdministrators ? TFileActor::InstallerForAdministrators : TFileActor::DesktopUser,
          TFileActor::DesktopUser, onlyAdministrators, tree->Folder(), std::move(tree)};
}

void CheckDesktopUserCanInstall(const std::wstring &gameFolder, std::span<const TFileToInstall> gameFiles,
                                TSystemServices &system, const std::function<void()> &onInput) {
  const TJob check = [&] {
    if (!system.DesktopShellRunning())
      throw NoDesktopShell(gameFolder);
    for (const TFileToInstall &file : gameFiles) {
      switch (system.DesktopUserAccessTo(file.destination)) {
      case TDesktopUserAccess::kGranted:
        break;
      case TDesktopUserAccess::kFolderRefused:
        throw Refused(L"create files in this folder", FolderOf(file.destination));
      case TDesktopUserAccess::kFileRefused:
        throw Refused(L"replace this file", file.destination);
      }
    }
  };
  if (const std::exception_ptr failure = RunOnWorker(system, check, onInput))
    std::rethrow_exception(failure);
}
