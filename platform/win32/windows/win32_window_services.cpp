#include "platform/win32/windows/win32_window_services.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/base/win32_late_bound.h"
#include "platform/win32/windows/win32_activation_return.h"
#include "platform/win32/windows/win32_application.h"
#include "platform/win32/windows/win32_message_loop.h"

namespace {
// The folder picker of the common file dialog; empty when it cannot be created.
TComPtr<IFileOpenDialog> CreateFolderPicker() {
  TComPtr<IFileOpenDialog> dialog;
  if (FAILED(late::CoCreateInstance(__uuidof(FileOpenDialog), nullptr, CLSCTX_INPROC_SERVER,
                                    __uuidof(IFileOpenDialog), reinterpret_cast<void **>(dialog.Put()))))
    return {};
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  return dialog;
}

// Nothing when the user cancels.
std::optional<std::wstring> PickWith(IFileOpenDialog &dialog, HWND owner) {
  TComPtr<IShellItem> item;
  PWSTR path = nullptr;
  if (FAILED(WithActivationReturn(owner, [&] { return dialog.Show(owner); })) ||
      FAILED(dialog.GetResult(item.Put())) || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)))
    return std::nullopt;
  const TUniqueTaskMemory<wchar_t> ownedPath(path);
  return std::wstring(ownedPath.Get());
}

// The older shell folder browser, for systems where the file dialog cannot be created.
std::optional<std::wstring> PickWithFolderBrowser(HWND owner) {
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  const TUniqueTaskMemory<ITEMIDLIST> items(
      WithActivationReturn(owner, [&] { return late::SHBrowseForFolderW(&browse); }));
  wchar_t path[MAX_PATH];
  if (!items || !late::SHGetPathFromIDListW(items.Get(), path))
    return std::nullopt;
  return std::wstring(path);
}
} // namespace

// The owner is given, never taken from the active window: when the user is in another program,
// there is none, and an unowned box would leave the window enabled beneath it.
void TWin32WindowServices::MessageDlg(TWindowHandle owner, const std::wstring &caption,
                                      const std::wstring &text) {
  MessageBoxW(static_cast<HWND>(owner), text.c_str(), caption.c_str(), MB_ICONWARNING | MB_OK);
}

void TWin32WindowServices::ProcessMessages() { ProcessPendingMessages(); }

std::optional<std::wstring> TWin32WindowServices::SelectDirectory(TWindowHandle ownerHandle) {
  const auto owner = static_cast<HWND>(ownerHandle);
  EnsureComApartment();
  if (const auto dialog = CreateFolderPicker())
    return PickWith(*dialog.Get(), owner);
  return PickWithFolderBrowser(owner);
}
