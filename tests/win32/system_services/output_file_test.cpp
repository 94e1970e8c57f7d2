#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/win32_system_services.h"
#include "tests/win32/system_services/test_support.h"
#include "tests/win32/test_queue.h"

namespace {
using TNames = std::set<std::wstring>;

std::span<const std::byte> BytesOf(const std::string &text) { return std::as_bytes(std::span(text)); }

// The killed-writer child: this test program started again with this variable naming a
// destination. It starts writing that file and ends as a killed run does, without running a
// destructor, so only the system can remove the temporary file.
constexpr wchar_t kKilledWriterVariable[] = L"INSTALLZARNIK_KILLED_WRITER";
constexpr UINT kDiedWithTemporaryFile = 3;
constexpr UINT kDiedWithoutTemporaryFile = 4;

[[maybe_unused]] const bool kIsKilledWriter = [] {
  wchar_t destination[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(kKilledWriterVariable, destination, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return false;
  const std::wstring path(destination, length);
  TWin32SystemServices().CreateOutputFile(path, TFileActor::Installer).release()->Write(BytesOf("new bytes"));
  WIN32_FIND_DATAW found;
  const std::wstring pattern = path.substr(0, path.find_last_of(L'\\') + 1) + L"~iz*.tmp";
  const bool temporaryFileThere = FindFirstFileW(pattern.c_str(), &found) != INVALID_HANDLE_VALUE;
  TerminateProcess(GetCurrentProcess(),
                   temporaryFileThere ? kDiedWithTemporaryFile : kDiedWithoutTemporaryFile);
  return true;
}();

// Runs the killed-writer child for destination; returns its exit code.
DWORD RunKilledWriter(const std::wstring &destination) {
  const TUniqueKernelHandle process = StartThisProgramWith(kKilledWriterVariable, destination.c_str());
  if (!process)
    return GetLastError();
  DWORD exitCode = 0;
  if (WaitForSingleObject(process.Get(), 30000) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.Get(), &exitCode))
    return STILL_ACTIVE;
  return exitCode;
}

std::wstring CreateFailure(const std::wstring &destination, DWORD error) {
  return L"Unable to create file \"" + destination + L"\": " + SystemErrorText(error, destination);
}

class TOutputFileTest : public testing::Test {
protected:
  explicit TOutputFileTest(const std::wstring &parent = L"") : folder_(parent) {}

  void WriteWhole(const std::wstring &path, const std::vector<std::string> &chunks) {
    const auto file = system_.CreateOutputFile(path, TFileActor::Installer);
    for (const std::string &chunk : chunks)
      file->Write(BytesOf(chunk));
    file->Flush();
    file->PutInPlace();
  }

  TScratchFolder folder_;
  const std::wstring destination_ = folder_ / L"db.viv";
  TWin32SystemServices system_;
};

TEST_F(TOutputFileTest, PutInPlaceReplacesExistingFileWholly) {
  WriteBytes(destination_, "an older and longer content");
  WriteWhole(destination_, {"new ", "bytes"});
  EXPECT_EQ(ReadBytes(destination_), "new bytes");
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

TEST_F(TOutputFileTest, PutInPlaceCreatesFileWithExactBytes) {
  std::string bytes(3 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7 + i / 251);
  WriteWhole(destination_, {bytes.substr(0, 1000), "", bytes.substr(1000)});
  EXPECT_EQ(ReadBytes(destination_), bytes);
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

TEST_F(TOutputFileTest, NothingWrittenGivesEmptyFile) {
  WriteBytes(destination_, "old");
  WriteWhole(destination_, {});
  EXPECT_EQ(ReadBytes(destination_), "");
}

// The owner and DACL of the file at path, in SDDL.
std::wstring OwnerAndDaclOf(const std::wstring &path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                            nullptr, &descriptor) != ERROR_SUCCESS)
    return L"unreadable";
  const TUniqueLocalMemory<void> owned(descriptor);
  wchar_t *text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text,
          nullptr))
    return L"unconvertible";
  const TUniqueLocalMemory<wchar_t> ownedText(text);
  return text;
}

// In a tree only administrators can change, the installer's files are theirs alone, whatever the
// folder would pass on and whoever the token names as default owner; the rename keeps it so.
TEST_F(TOutputFileTest, AFileForAdministratorsCarriesItsOwnProtectedDescriptorInPlace) {
  WriteBytes(destination_, "old");
  const auto file = system_.CreateOutputFile(destination_, TFileActor::InstallerForAdministrators);
  file->Write(BytesOf("new"));
  file->Flush();
  file->PutInPlace();
  EXPECT_EQ(ReadBytes(destination_), "new");
  if (RunningOnWine())
    GTEST_SKIP() << "known to differ under Wine: it keeps no descriptor of a file's own, and makes one from "
                    "the Unix permissions";
  EXPECT_EQ(OwnerAndDaclOf(destination_), L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)");
  // A file written as before takes what its folder passes on.
  WriteWhole(folder_ / L"other.viv", {"bytes"});
  EXPECT_EQ(OwnerAndDaclOf(folder_ / L"other.viv").find(L"D:P"), std::wstring::npos);
}

TEST_F(TOutputFileTest, PathReachesSystemUnchanged) {
  // The Documents folder ends in "\", so the catalogue's paths there hold a doubled separator.
  WriteWhole(folder_.Path() + L"\\\\db.viv", {"bytes"});
  EXPECT_EQ(ReadBytes(destination_), "bytes");
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

TEST_F(TOutputFileTest, FileNotPutInPlaceLeavesDestinationAsItWas) {
  WriteBytes(destination_, "old");
  {
    const auto file = system_.CreateOutputFile(destination_, TFileActor::Installer);
    file->Write(BytesOf("new"));
    file->Flush(); // on the disk, yet not in place
  }
  EXPECT_EQ(ReadBytes(destination_), "old");
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

TEST_F(TOutputFileTest, FileNotPutInPlaceCreatesNothing) {
  system_.CreateOutputFile(destination_, TFileActor::Installer)->Write(BytesOf("new"));
  EXPECT_EQ(folder_.Names(), TNames{});
}

TEST_F(TOutputFileTest, KilledWriterLeavesNoTemporaryFile) {
  WriteBytes(destination_, "old");
  EXPECT_EQ(RunKilledWriter(destination_), kDiedWithTemporaryFile);
  // The system may finish closing a dead process's handles just after it reports the end.
  for (int i = 0; i < 40 && folder_.Names() != TNames{L"db.viv"}; ++i)
    Sleep(50);
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
  EXPECT_EQ(ReadBytes(destination_), "old");
}

TEST_F(TOutputFileTest, MissingFolderFails) {
  const std::wstring path = folder_ / L"db\\db.viv";
  EXPECT_EQ(FailureMessageOf([&] { WriteWhole(path, {"bytes"}); }),
            CreateFailure(path, ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(folder_.Names(), TNames{});
}

TEST_F(TOutputFileTest, ReadOnlyDestinationFailsAndStays) {
  WriteBytes(destination_, "old");
  ASSERT_TRUE(SetFileAttributesW(destination_.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FailureMessageOf([&] { WriteWhole(destination_, {"new"}); }),
            CreateFailure(destination_, ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadBytes(destination_), "old");
  EXPECT_NE(GetFileAttributesW(destination_.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

TEST_F(TOutputFileTest, FolderInTheWayFailsAndStays) {
  ASSERT_TRUE(CreateDirectoryW(destination_.c_str(), nullptr));
  EXPECT_EQ(FailureMessageOf([&] { WriteWhole(destination_, {"new"}); }),
            CreateFailure(destination_, ERROR_ACCESS_DENIED));
  EXPECT_NE(GetFileAttributesW(destination_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

FILETIME LastWriteTime(const std::wstring &path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// A running game holds its files open. The failure names the sharing violation, which tells the
// player to close the program, as soon as the file is started, and the held file stays as it was.
TEST_F(TOutputFileTest, DestinationInUseFailsWithTheSharingViolationAndStays) {
  const struct {
    const char *holder;
    DWORD access, share;
  } cases[] = {
      {"a reader that shares nothing", GENERIC_READ, 0},
      {"a reader that lets others read", GENERIC_READ, FILE_SHARE_READ},
      {"a writer that lets others read and write", GENERIC_READ | GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE},
  };
  WriteBytes(destination_, "old");
  const FILETIME written = LastWriteTime(destination_);
  for (const auto &c : cases) {
    const TUniqueFile holder(CreateFileW(destination_.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder) << c.holder;
    EXPECT_EQ(FailureMessageOf([&] { system_.CreateOutputFile(destination_, TFileActor::Installer); }),
              CreateFailure(destination_, ERROR_SHARING_VIOLATION))
        << c.holder;
  }
  EXPECT_EQ(ReadBytes(destination_), "old");
  const FILETIME after = LastWriteTime(destination_);
  EXPECT_EQ(CompareFileTime(&written, &after), 0) << "the held file was changed";
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

// A program that opens the destination after the file was started (a game started meanwhile, a
// scanner) makes the move fail: with the system's reason, after a while, and the old file stays.
TEST_F(TOutputFileTest, DestinationHeldAtTheMoveFailsAndStays) {
  WriteBytes(destination_, "old");
  const auto file = system_.CreateOutputFile(destination_, TFileActor::Installer);
  file->Write(BytesOf("new"));
  file->Flush();
  const TUniqueFile holder(CreateFileW(destination_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  const std::wstring message = FailureMessageOf([&] { file->PutInPlace(); });
  // Windows names a denied access or a sharing violation, depending on the version.
  EXPECT_TRUE(message == CreateFailure(destination_, ERROR_ACCESS_DENIED) ||
              message == CreateFailure(destination_, ERROR_SHARING_VIOLATION))
      << testing::PrintToString(message);
  EXPECT_EQ(ReadBytes(destination_), "old");
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

DWORD WINAPI ReleaseAfterAMoment(void *held) {
  Sleep(300);
  static_cast<TUniqueFile *>(held)->Reset();
  return 0;
}

// A scanner that looks at the destination for a moment delays the move; it does not fail it.
TEST_F(TOutputFileTest, DestinationHeldForAMomentAtTheMoveIsReplaced) {
  WriteBytes(destination_, "old");
  const auto file = system_.CreateOutputFile(destination_, TFileActor::Installer);
  file->Write(BytesOf("new"));
  file->Flush();
  TUniqueFile holder(CreateFileW(destination_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  const TUniqueKernelHandle release(CreateThread(nullptr, 0, ReleaseAfterAMoment, &holder, 0, nullptr));
  ASSERT_TRUE(release);
  file->PutInPlace();
  WaitForSingleObject(release.Get(), INFINITE);
  EXPECT_EQ(ReadBytes(destination_), "new");
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}

class TFullDiskTest : public TOutputFileTest {
protected:
  TFullDiskTest() : TOutputFileTest(SmallVolume()) {}
  void SetUp() override {
    if (SmallVolume().empty())
      GTEST_SKIP() << "no small volume mounted (mounting a tmpfs needs root)";
  }
};

TEST_F(TFullDiskTest, FullDiskFailsAndLeavesOldFile) {
  WriteBytes(destination_, "old");
  const std::string chunk(64 << 10, 'x');
  EXPECT_EQ(FailureMessageOf([&] { WriteWhole(destination_, std::vector<std::string>(32, chunk)); }),
            CreateFailure(destination_, ERROR_DISK_FULL));
  EXPECT_EQ(ReadBytes(destination_), "old");
  EXPECT_EQ(folder_.Names(), TNames{L"db.viv"});
}
} // namespace
