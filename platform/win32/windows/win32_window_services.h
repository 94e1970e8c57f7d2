#pragma once

#include "platform/seams/window_services.h"

// The window services over Win32. The folder picker enters the program's COM apartment.
class TWin32WindowServices final : public TWindowServices {
public:
  void MessageDlg(TWindowHandle owner, const std::wstring &caption, const std::wstring &text) override;
  void ProcessMessages() override;
  std::optional<std::wstring> SelectDirectory(TWindowHandle owner) override;
};
