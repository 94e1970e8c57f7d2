#include "install_run.h"

#include <algorithm>

#include "failure.h"
#include "payload_catalogue.h"

namespace {
// Large files are written in chunks, with the window answering between them.
constexpr std::size_t kCopyChunk = 1 << 20;

bool CheckGameFolder(const TInstallForm &form, TSystemServices &system, TWindowServices &windows) {
  const std::wstring gameFolder = form.CestaEdit.Text();
  if (system.DirectoryExists(gameFolder))
    return true;
  windows.MessageDlg(form.Handle, L"Warging", L"Directory " + gameFolder + L" not exist!");
  return false;
}

void InstallPayloadFile(const TPayloadEntry &entry, const std::wstring &destination, TSystemServices &system,
                        TWindowServices &windows) {
  const auto payload = system.OpenPayload(entry.resourceName);
  const auto file = system.CreateOutputFile(destination);
  const std::span<const std::byte> bytes = payload->Bytes();
  for (std::size_t offset = 0; offset < bytes.size(); offset += kCopyChunk) {
    file->Write(bytes.subspan(offset, std::min(kCopyChunk, bytes.size() - offset)));
    if (offset + kCopyChunk < bytes.size())
      windows.ProcessMessages();
  }
  file->Commit([&windows] { windows.ProcessMessages(); });
}
} // namespace

void RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                const std::wstring &webPageUrl) {
  if (!CheckGameFolder(form, system, windows))
    return;
  const std::wstring documentsFolder = system.DocumentsFolder();
  if (documentsFolder.empty()) // never a path relative to the current drive's root
    throw EFailure(L"Unable to find the Documents folder");
  const int count = form.FilesList.Count();
  for (int i = 0; i < count; ++i) {
    const TPayloadEntry entry = PayloadEntryFor(form.FilesList.Item(i));
    InstallPayloadFile(entry, ResolveTarget(entry.fileName, form.CestaEdit.Text(), documentsFolder), system,
                       windows);
    windows.ProcessMessages();
  }
  if (!CheckGameFolder(form, system, windows))
    return;
  system.ChangeCurrentDirectory(form.CestaEdit.Text());
  system.ShellOpen(form.Handle, form.StartEdit.Text());
  windows.MessageDlg(form.Handle, L"Thank you", L"Thanks for Addons install - Zarnik Addons");
  system.OpenUrl(webPageUrl);
}
