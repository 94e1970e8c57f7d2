#include "platform/win32/trust/win32_game_tree_reader.h"

#include <algorithm>

#include "platform/win32/trust/win32_drive_facts.h"
#include "platform/win32/trust/win32_folder_security.h"

namespace {
// Without FILE_SHARE_DELETE no one can rename, move or delete the folder while it is held.
TUniqueFile OpenFolder(const std::wstring &path) {
  return TUniqueFile(CreateFileW(path.c_str(), READ_CONTROL | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

std::optional<std::wstring> FinalPathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0)
      return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length); // too small: length counts the terminator
  }
}

bool SamePath(const std::wstring &a, const std::wstring &b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

bool NotThere(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Hands each entry of the folder to take; false when they cannot all be read.
template <typename TTake> bool ForEachEntry(HANDLE folder, std::vector<std::byte> &buffer, TTake take) {
  buffer.resize(64 * 1024);
  for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;; kind = FileIdBothDirectoryInfo) {
    if (!GetFileInformationByHandleEx(folder, kind, buffer.data(), static_cast<DWORD>(buffer.size())))
      return GetLastError() == ERROR_NO_MORE_FILES;
    for (std::size_t offset = 0;;) {
      const auto *entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(buffer.data() + offset);
      take(*entry);
      if (entry->NextEntryOffset == 0)
        break;
      offset += entry->NextEntryOffset;
    }
  }
}
} // namespace

TWin32GameTreeReader::TWin32GameTreeReader(const std::wstring &gameFolder)
    : gameFolder_(OpenFolder(gameFolder)) {
  if (gameFolder_)
    finalPath_ = FinalPathOf(gameFolder_.Get());
}

bool TWin32GameTreeReader::StillAtItsFinalPath() const {
  return FinalPathOf(gameFolder_.Get()) == finalPath_;
}

std::optional<TDriveFacts> TWin32GameTreeReader::Drive(const std::wstring &root) {
  return ReadDriveFacts(gameFolder_.Get(), root);
}

std::optional<std::vector<std::wstring>> TWin32GameTreeReader::GameFolderNames() {
  std::vector<std::wstring> names;
  if (!ForEachEntry(gameFolder_.Get(), entries_, [&](const FILE_ID_BOTH_DIR_INFO &entry) {
        names.emplace_back(entry.FileName, entry.FileNameLength / sizeof(wchar_t));
        names.emplace_back(entry.ShortName, entry.ShortNameLength / sizeof(wchar_t));
      }))
    return std::nullopt;
  return names;
}

std::optional<TFolderSecurity> TWin32GameTreeReader::Folder(const std::wstring &path) {
  const std::wstring gameFolder = finalPath_->substr(4);
  if (SamePath(path, gameFolder))
    return ReadFolderSecurity(gameFolder_.Get());
  TUniqueFile folder = OpenFolder(path);
  if (!folder)
    return NotThere(GetLastError()) ? std::optional(TFolderSecurity{.missing = true}) : std::nullopt;
  // Below the game folder the judge opens only the entries of a folder it has listed, when every folder
  // of the path to it is held: the path can name no other.
  const bool below = path.size() > gameFolder.size() + 1 && path[gameFolder.size()] == L'\\' &&
                     SamePath(path.substr(0, gameFolder.size()), gameFolder);
  if (!below) {
    const std::optional<std::wstring> finalPath = FinalPathOf(folder.Get());
    if (!finalPath || !SamePath(*finalPath, L"\\\\?\\" + path))
      return std::nullopt;
  }
  const std::optional<TFolderSecurity> security = ReadFolderSecurity(folder.Get());
  held_.push_back({path, std::move(folder)});
  return security;
}

std::optional<std::vector<std::wstring>> TWin32GameTreeReader::SubFolderNames(const std::wstring &path) {
  const HANDLE folder = HeldAt(path);
  std::vector<std::wstring> names;
  if (!folder || !ForEachEntry(folder, entries_, [&](const FILE_ID_BOTH_DIR_INFO &entry) {
        const std::wstring_view name(entry.FileName, entry.FileNameLength / sizeof(wchar_t));
        if ((entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
          names.emplace_back(name);
      }))
    return std::nullopt;
  return names;
}

// Shared with everyone, and let go at once: the tools rewrite, delete and rename these files.
std::optional<TFolderSecurity> TWin32GameTreeReader::File(const std::wstring &path) {
  const TUniqueFile file(CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr));
  if (!file)
    return NotThere(GetLastError()) ? std::optional(TFolderSecurity{.missing = true}) : std::nullopt;
  return ReadFolderSecurity(file.Get());
}

// The walk lists a folder right after holding it: the last one held.
HANDLE TWin32GameTreeReader::HeldAt(const std::wstring &path) const {
  if (finalPath_ && SamePath(path, finalPath_->substr(4)))
    return gameFolder_.Get();
  const auto found = std::find_if(held_.rbegin(), held_.rend(),
                                  [&](const THeldFolder &held) { return SamePath(held.path, path); });
  return found == held_.rend() ? nullptr : found->folder.Get();
}
