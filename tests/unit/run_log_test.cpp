#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes.h"
#include "run_log.h"
#include "run_log_file.h"

namespace {
TBytes BytesOfText(const std::string &text) { return BytesOf(text); }

TEST(RunLog, IsUtf8WithAByteOrderMarkAndCrlfLineEnds) {
  TRunLog log;
  log.Add(L"D:\\Spiele\\NHL 09 \u00e9t\u00e9");
  log.Add(L"\u20ac \U0001F3D2"); // a character of three bytes, one beyond the 16-bit plane
  log.Add(L"");
  EXPECT_EQ(log.FileText(), "\xEF\xBB\xBF"
                            "D:\\Spiele\\NHL 09 \xC3\xA9t\xC3\xA9\r\n"
                            "\xE2\x82\xAC \xF0\x9F\x8F\x92\r\n"
                            "\r\n");
}

TEST(RunLog, ALoneSurrogateBecomesTheReplacementCharacter) {
  const std::wstring lone = {L'a', static_cast<wchar_t>(0xD83C), L'b'};
  EXPECT_EQ(Utf8Of(lone), "a\xEF\xBF\xBD"
                          "b");
  const std::wstring pair = {static_cast<wchar_t>(0xD83C), static_cast<wchar_t>(0xDFD2)};
  EXPECT_EQ(Utf8Of(pair), "\xF0\x9F\x8F\x92");
}

TEST(RunLog, TheDefaultNameHasTheDateAndTimeWithoutColons) {
  EXPECT_EQ(DefaultLogName({2026, 12, 6, 9, 5, 7}), L"InstallZarnik 2026-12-06 09-05-07.log");
}

// Where the log goes and with whose rights. On Windows the desktop user's folder is theirs to change,
// so the file is written as them; with no one at the desktop, the installer only makes a new file and
// never writes over a file or through a link that stands at the path.
TEST(SaveRunLog, WritesAsTheDesktopUserOrOnlyANewFile) {
  const std::wstring userTemp = L"C:\\Users\\u\\AppData\\Local\\Temp\\";
  const std::wstring ownTemp = L"C:\\Windows\\Temp\\";
  const std::wstring name = L"InstallZarnik 2026-12-06 09-05-07.log";
  const std::wstring chosen = L"C:\\Logs\\zarnik.log";
  const struct {
    const char *what;
    THostSystem host;
    bool desktopUser;
    std::wstring file;            // on the command line; "" for /LOG
    std::wstring before;          // what is at the path already: "" none, "file", "link"
    std::wstring path;            // where the log ends up; "" nowhere
    std::optional<TFileActor> as; // written through CreateOutputFile as; nothing: as a new file
  } cases[] = {
      {"/LOG under Wine", THostSystem::kWine, false, L"", L"", ownTemp + name, TFileActor::Installer},
      {"/LOG= under Wine", THostSystem::kWine, false, chosen, L"file", chosen, TFileActor::Installer},
      {"/LOG on Windows", THostSystem::kWindows, true, L"", L"", userTemp + name, TFileActor::DesktopUser},
      {"/LOG= on Windows, over the user's file", THostSystem::kWindows, true, chosen, L"file", chosen,
       TFileActor::DesktopUser},
      {"/LOG with no one at the desktop", THostSystem::kWindows, false, L"", L"", ownTemp + name,
       std::nullopt},
      {"/LOG= with no one at the desktop", THostSystem::kWindows, false, chosen, L"", chosen, std::nullopt},
      {"/LOG= over a file, no one at the desktop", THostSystem::kWindows, false, chosen, L"file", L"",
       std::nullopt},
      {"/LOG= through a link, no one at the desktop", THostSystem::kWindows, false, chosen, L"link", L"",
       std::nullopt},
  };
  TRunLog log;
  log.Add(L"a line");
  for (const auto &c : cases) {
    TFakeSystem system;
    TFakeUserFolders nobody;
    if (!c.desktopUser)
      system.userFolders = &nobody;
    system.directories = {L"C:\\Logs", userTemp.substr(0, userTemp.size() - 1),
                          ownTemp.substr(0, ownTemp.size() - 1)};
    const TBytes old = BytesOfText("the player's own file");
    if (c.before == L"file")
      system.files[chosen] = old;
    if (c.before == L"link")
      system.links.insert(chosen);
    SaveRunLog(log, c.file, c.host, system);
    if (c.path.empty()) {
      EXPECT_FALSE(system.files.contains(chosen) && system.files.at(chosen) != old) << c.what;
      EXPECT_THAT(system.placed, ::testing::IsEmpty()) << c.what;
      continue;
    }
    ASSERT_TRUE(system.files.contains(c.path)) << c.what;
    EXPECT_EQ(system.files.at(c.path), BytesOfText(log.FileText())) << c.what;
    if (c.as)
      EXPECT_EQ(system.actors.at(c.path), *c.as) << c.what;
    else
      EXPECT_TRUE(system.newFiles.contains(c.path)) << c.what;
  }
}

TEST(SaveRunLog, ALogThatCannotBeWrittenIsLeftOut) {
  TFakeSystem system; // no folder exists
  TRunLog log;
  log.Add(L"a line");
  EXPECT_NO_THROW(SaveRunLog(log, L"C:\\Nowhere\\x.log", THostSystem::kWindows, system));
  EXPECT_NO_THROW(SaveRunLog(log, L"", THostSystem::kWine, system));
  EXPECT_TRUE(system.files.empty());
}
} // namespace
