#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/seams/tree_facts.h"
#include "platform/win32/base/win32_handles.h"

// The game's tree as the system tells it, for JudgeGameTree on the thread that made it. Each folder is
// opened once, as itself rather than where a link leads, and held until the reader is destroyed, shared
// with no one who would delete or rename it; a file is opened only to read its descriptor, so that the
// script's tools may rewrite it. Every call answers nothing on any failure; none throws.
class TWin32GameTreeReader final : public TGameTreeReader {
public:
  // Opens and holds the game folder, which is read at the path the system names it by.
  explicit TWin32GameTreeReader(const std::wstring &gameFolder);

  bool Opened() const { return static_cast<bool>(gameFolder_); }
  // A folder above it opened by path is the game folder's only if the game folder's name is still
  // the one the path was made from: once all are held, neither changes any more.
  bool StillAtItsFinalPath() const;

  std::optional<std::wstring> FinalPath() override { return finalPath_; }
  std::optional<TDriveFacts> Drive(const std::wstring &root) override;
  // Long names and short ones: cmd finds a file by either.
  std::optional<std::vector<std::wstring>> GameFolderNames() override;
  // A folder above the game folder must be the one its path names: the path was made from the game
  // folder's final path, so a folder put in another's place shows. One below it is an entry of a
  // folder held and listed, as JudgeGameTree opens them.
  std::optional<TFolderSecurity> Folder(const std::wstring &path) override;
  // Listed from the folder's held handle.
  std::optional<std::vector<std::wstring>> SubFolderNames(const std::wstring &path) override;
  std::optional<TFolderSecurity> File(const std::wstring &path) override;

private:
  struct THeldFolder {
    std::wstring path;
    TUniqueFile folder;
  };
  // The handle of the game folder or of a folder held at path; nothing when none is.
  HANDLE HeldAt(const std::wstring &path) const;

  TUniqueFile gameFolder_;
  std::optional<std::wstring> finalPath_;
  std::vector<THeldFolder> held_;
  std::vector<std::byte> entries_; // a folder's entries as listed, aligned as new aligns
};
