#include "install/install_rights.h"

#include "platform/base/failure.h"
#include "platform/base/path_text.h"

namespace {
EFailure Refused(const std::wstring &what, const std::wstring &path) {
  return EFailure(L"Unable to install \"" + path +
                  L"\": users other than administrators can change the "
                  L"game's folders, so the add-ons are installed there with your own rights, and you may "
                  L"not " +
                  what +
                  L". Please ask an administrator to let only administrators change the "
                  L"game folder, or to let you change \"" +
                  path + L"\", then start the installer again.");
}

EFailure StartNormally(const std::wstring &gameFolder) {
  return EFailure(L"Unable to install into \"" + gameFolder +
                  L"\": users other than administrators can "
                  L"change this folder, and the installer runs with an administrator's rights, which must "
                  L"not act in such a folder. Please start the installer normally, not as administrator.");
}

// Documents\NHL09 is the player's: the player's own programs may put a link there that leads an
// administrator's write anywhere.
EFailure DocumentsNotAsAdministrator(const std::wstring &gameFolder) {
  return EFailure(L"Unable to install into \"" + gameFolder +
                  L"\": the installer runs with an administrator's rights, which must not write the "
                  L"add-ons' files in your Documents folder, where your own programs can change what it "
                  L"finds. Please start the installer normally, not as administrator: it then asks for an "
                  L"administrator's rights for the game folder alone.");
}

EFailure NoPlayer() {
  return EFailure(L"Unable to install: the installer runs as the system's own account, which has no "
                  L"Documents folder for the game. Please start it as the player who plays the game.");
}
} // namespace

TInstallRights DecideInstallRights(THostSystem host, const std::wstring &gameFolder,
                                   TSystemServices &system) {
  if (host == THostSystem::kWine)
    return {.gameFolder = gameFolder};
  const TOwnToken token = system.OwnToken();
  if (token == TOwnToken::kSystem)
    throw NoPlayer();
  auto tree = std::make_unique<TJudgedGameTree>(system.HoldGameTree(gameFolder), gameFolder);
  const bool closed = tree->OnlyAdministratorsCanChange();
  TInstallRights rights{.gameFolder = tree->Folder()};
  if (token == TOwnToken::kElevatedWithLinkedToken)
    throw closed ? DocumentsNotAsAdministrator(rights.gameFolder) : StartNormally(rights.gameFolder);
  if (closed && token == TOwnToken::kLimited)
    rights.worker = true;
  else if (closed)
    rights.gameFiles = TFileActor::InstallerForAdministrators;
  rights.tree = std::move(tree);
  return rights;
}

void CheckPlayerCanInstall(std::span<const TFileToInstall> gameFiles, TSystemServices &system,
                           const std::function<void()> &onInput) {
  const TJob check = [&] {
    for (const TFileToInstall &file : gameFiles) {
      switch (system.AccessTo(file.destination)) {
      case TAccess::kGranted:
        break;
      case TAccess::kFolderRefused:
        throw Refused(L"create files in this folder", FolderNameOf(file.destination));
      case TAccess::kFileRefused:
        throw Refused(L"replace this file", file.destination);
      }
    }
  };
  if (const std::exception_ptr failure = RunOnWorker(system, check, onInput))
    std::rethrow_exception(failure);
}
