#pragma once

#include "desktop_user_documents.h"
#include "win32_handles.h"

// The user folders through the shell, with the desktop user's token opened once, when first asked.
class TWin32UserFolders final : public TUserFolders {
public:
  TUserToken DesktopUserToken() override;
  std::wstring DocumentsFolder(TUserToken token) override;

private:
  TUniqueKernelHandle desktopUserToken_;
};
