#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window/main_window_layout.h"
#include "install/install_run.h"
#include "tests/unit/fakes.h"

// The install run over the fakes: a game folder with its db folder, the player's Documents, and the
// catalogue's payloads.
inline const std::wstring kGame = L"D:\\Games\\NHL 09";
inline const std::wstring kDocs = L"C:\\Users\\u\\Documents\\";
inline const std::wstring kUrl = L"https://example.org/ZarnikAddons";
// How the script is started by this program.
inline const std::wstring kStartAsUser =
    L"start " + kGame + L"\\BHimport23.bat in " + kGame + L" from " + kGame + L" on a worker";

// The catalogue's resource names, in order.
inline const wchar_t *const kResources[] = {L"ADDON_INSTALLER23", L"BHIMPORT23", L"DB",     L"EXHIBITION",
                                            L"EXHIBITION.EXHA",   L"GENBHNHL",   L"GFXPAK", L"IMPBIG"};

inline std::vector<std::wstring> Catalogue() {
  return {kForm1Layout.catalogue.begin(), kForm1Layout.catalogue.end()};
}

// Trustees as SID strings, and folder descriptors as the system reports them.
inline const std::wstring kAdministrators = L"S-1-5-32-544";
inline const std::wstring kSystem = L"S-1-5-18";
inline const std::wstring kUsers = L"S-1-5-32-545";
inline const std::wstring kAuthenticatedUsers = L"S-1-5-11";
inline constexpr std::uint32_t kFullControl = 0x1F01FF, kReadExecute = 0x1200A9, kModify = 0x1301BF;
inline constexpr std::uint8_t kInheritedToAll = 0x13; // OBJECT_INHERIT | CONTAINER_INHERIT | INHERITED

inline TFolderSecurity AdministratorsOnly() {
  return {.owner = kAdministrators,
          .dacl = {{kSystem, true, kFullControl, kInheritedToAll},
                   {kAdministrators, true, kFullControl, kInheritedToAll},
                   {kUsers, true, kReadExecute, kInheritedToAll}}};
}

inline TFolderSecurity UsersMayModify() {
  TFolderSecurity security = AdministratorsOnly();
  security.dacl.push_back({kAuthenticatedUsers, true, kModify, kInheritedToAll});
  return security;
}

// The game's tree at D:\Games\NHL 09 with its db folder; the script's other folders are not there yet.
inline void AdministratorsOnlyTree(std::map<std::wstring, TFolderSecurity> &folders) {
  for (const std::wstring &path : {std::wstring(L"D:\\"), std::wstring(L"D:\\Games"), kGame, kGame + L"\\db"})
    folders[path] = AdministratorsOnly();
  for (const wchar_t *missing : {L"\\gamedata", L"\\fe", L"\\preload"}) {
    TFolderSecurity notThere;
    notThere.missing = true;
    folders[kGame + missing] = notThere;
  }
}

class InstallRunTest : public ::testing::Test {
protected:
  InstallRunTest() {
    system.directories = {kGame, kGame + L"\\db", kDocs + L"\\NHL09"};
    system.documents = kDocs;
    for (const wchar_t *name : kResources)
      system.payloads[name] = BytesOf("payload of " + std::string(name, name + std::wcslen(name)));
  }

  void RunOn(TFakeSystem &on, TFakeWindows &boxes, THostSystem host = THostSystem::kWindows) {
    outcome = RunInstall({cestaEdit, filesList, startEdit, &owner}, on, boxes, kUrl, host, log);
  }
  void Run() { RunOn(system, windows); }

  static std::vector<std::wstring> Destinations(const std::wstring &documents = kDocs) {
    return {kGame + L"\\addon_installer23.bat",
            kGame + L"\\BHimport23.bat",
            kGame + L"\\db\\db.viv",
            documents + L"\\NHL09\\exhibition.exh",
            documents + L"\\NHL09\\exhibition.exha.tdb",
            kGame + L"\\genbhnhl.exe",
            kGame + L"\\gfxpak.exe",
            kGame + L"\\IMPBIG.EXE"};
  }

  static std::vector<std::wstring> Writes(const TFakeSystem &of) {
    std::vector<std::wstring> writes;
    for (const auto &call : of.calls)
      if (call.starts_with(L"write "))
        writes.push_back(call.substr(6));
    return writes;
  }

  TFakeSystem system;
  TFakeWindows windows;
  TFakeTextField cestaEdit{kGame};
  TFakeItemList filesList{Catalogue()};
  TFakeTextField startEdit{L"BHimport23.bat"};
  int owner = 0;
  TRunLog log;
  TRunOutcome outcome = TRunOutcome::kEnded;
};
