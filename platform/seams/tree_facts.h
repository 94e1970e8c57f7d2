#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's tree as the system tells it, without the system's types: who can change each folder and
// file (the owner and the allow entries of the DACL, trustees as SID strings, "S-1-5-32-544"), the
// drive it lies on and what its folder holds. The Win32 reader gathers these facts; the package's
// rules (install/game_tree_trust.h) judge them.

// The file rights that let someone steer what an elevated program finds in a folder or a file. The
// values are winnt.h's; the Win32 reader checks that they agree.
namespace file_right {
constexpr std::uint32_t kAddFile = 0x0002;         // FILE_ADD_FILE: plant a file (an ImpBIG.com)
constexpr std::uint32_t kAddSubdirectory = 0x0004; // FILE_ADD_SUBDIRECTORY: plant a folder or a junction
constexpr std::uint32_t kWriteData = 0x0002;       // FILE_WRITE_DATA, a file's: rewrite what a tool reads
constexpr std::uint32_t kAppendData = 0x0004;      // FILE_APPEND_DATA, a file's
constexpr std::uint32_t kDeleteChild = 0x0040;     // FILE_DELETE_CHILD: move any entry away
constexpr std::uint32_t kDelete = 0x00010000;      // DELETE: move the folder itself away
constexpr std::uint32_t kWriteDac = 0x00040000;    // WRITE_DAC: grant oneself anything
constexpr std::uint32_t kWriteOwner = 0x00080000;  // WRITE_OWNER: take the folder
} // namespace file_right

// What an entry grants, before generic rights are mapped; ACE flags as in winnt.h.
struct TAccessEntry {
  std::wstring trustee;
  bool allows = true; // false: a deny entry, which can only take rights away
  std::uint32_t mask = 0;
  std::uint8_t flags = 0;
};

// A file's descriptor reads the same way.
struct TFolderSecurity {
  bool missing = false; // not there: only who can add folders to its parent can make it
  bool link = false;    // a junction or symbolic link: the link and where it leads are two objects
  std::wstring owner{}; // the owner may always rewrite the DACL
  bool hasDacl = true;  // false: a NULL DACL, which lets everyone do everything
  std::vector<TAccessEntry> dacl{};
};

// The storage buses that tell how a disk travels. The values are winioctl.h's STORAGE_BUS_TYPE; the
// Win32 reader checks that they agree.
namespace storage_bus {
// Their disks go from PC to PC.
constexpr std::uint32_t k1394 = 0x4;
constexpr std::uint32_t kUsb = 0x7;
constexpr std::uint32_t kSd = 0xC;
constexpr std::uint32_t kMmc = 0xD;
// Inside the PC, even on a hot-plug port or bay.
constexpr std::uint32_t kScsi = 0x1;
constexpr std::uint32_t kRaid = 0x8;
constexpr std::uint32_t kSas = 0xA;
constexpr std::uint32_t kSata = 0xB;
constexpr std::uint32_t kNvme = 0x11;
} // namespace storage_bus

// The drive that holds the game folder, as the system and the storage stack describe it.
struct TDriveFacts {
  bool fixed = false;          // not a network, removable or optical drive by its type
  bool persistentAcls = false; // the volume keeps descriptors (NTFS, ReFS; not FAT32 or exFAT)
  std::uint32_t busType = 0;
  bool removableMedia = false;
  bool hotplug = false; // the device or its media may be taken out while the system runs
};

// The tree's descriptors as the system tells them; each answer nothing when it cannot be read.
class TTreeSecurityReader {
public:
  virtual ~TTreeSecurityReader() = default;
  // A folder's security, of the folder itself rather than where a link leads; held from here on.
  virtual std::optional<TFolderSecurity> Folder(const std::wstring &path) = 0;
  // The names of the sub-folders (links among them) of a folder under the game folder, or of the game
  // folder itself, that Folder has read.
  virtual std::optional<std::vector<std::wstring>> SubFolderNames(const std::wstring &path) = 0;
  // A file's security, of the file itself rather than where a link leads.
  virtual std::optional<TFolderSecurity> File(const std::wstring &path) = 0;
};

// The game's tree as the system tells it. The Win32 reader opens each folder once and holds it.
class TGameTreeReader : public TTreeSecurityReader {
public:
  // The game folder's path after links and substituted drives ("\\?\C:\..."); nothing when unknown.
  virtual std::optional<std::wstring> FinalPath() = 0;
  // The drive whose root ("C:\") is given; nothing when it cannot be told.
  virtual std::optional<TDriveFacts> Drive(const std::wstring &root) = 0;
  // The names of the game folder's entries; nothing when they cannot be read.
  virtual std::optional<std::vector<std::wstring>> GameFolderNames() = 0;
};
