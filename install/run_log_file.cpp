#include "run_log_file.h"

#include <cstddef>
#include <span>

namespace {
std::span<const std::byte> BytesOf(const std::string &text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

std::wstring PathFor(const std::wstring &file, TFileActor whose, TSystemServices &system) {
  if (!file.empty())
    return file;
  const std::wstring folder = system.TemporaryFolder(whose);
  if (folder.empty())
    throw EFailure(L"No temporary folder");
  return folder + DefaultLogName(system.LocalTime());
}

void ReplaceAs(TFileActor actor, const std::wstring &path, const std::string &text, TSystemServices &system) {
  const std::unique_ptr<TOutputFile> output = system.CreateOutputFile(path, actor);
  output->Write(BytesOf(text));
  output->Flush();
  output->PutInPlace();
}
} // namespace

std::wstring DefaultLogName(const TLocalTime &now) {
  return L"InstallZarnik " + TimeText(now, L'-') + L".log"; // no colon in a file name
}

void SaveRunLog(const TRunLog &log, const std::wstring &file, THostSystem host,
                TSystemServices &system) noexcept {
  try {
    const std::string text = log.FileText();
    if (host == THostSystem::kWine) {
      ReplaceAs(TFileActor::Installer, PathFor(file, TFileActor::Installer, system), text, system);
      return;
    }
    try {
      ReplaceAs(TFileActor::DesktopUser, PathFor(file, TFileActor::DesktopUser, system), text, system);
    } catch (const ENoDesktopUser &) {
      system.WriteNewFile(PathFor(file, TFileActor::Installer, system), BytesOf(text));
    }
  } catch (...) { // the install's outcome stands without its log
  }
}
