#pragma once

#include <optional>

#include "desktop_user_documents.h"
#include "win32_handles.h"

// The user folders through the shell. Each token is made once, when first asked, and held here.
class TWin32UserFolders final : public TUserFolders {
public:
  std::optional<TShellTokenFacts> ShellToken() override;
  TUserToken ShellUserToken() override;
  bool InstallerIsDesktopUser() override;
  TUserToken RestrictedInstallerToken() override;
  std::wstring DocumentsFolder(TUserToken token) override;

private:
  bool shellAsked_ = false;
  std::optional<TShellTokenFacts> shellFacts_;
  TUniqueKernelHandle shellUserToken_;
  TUniqueKernelHandle restrictedInstallerToken_;
};
