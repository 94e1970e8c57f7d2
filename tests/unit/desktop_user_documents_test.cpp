#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fakes.h"

namespace {
// What the system tells of a shell token: the user's own at the desktop, and the ways one is not.
constexpr TShellTokenFacts kAcceptable{
    .thisSession = true, .mediumIntegrityOrAbove = true, .restricted = false, .impersonates = true};
constexpr TShellTokenFacts kOtherSession{
    .thisSession = false, .mediumIntegrityOrAbove = true, .restricted = false, .impersonates = true};
constexpr TShellTokenFacts kLowIntegrity{
    .thisSession = true, .mediumIntegrityOrAbove = false, .restricted = false, .impersonates = true};
constexpr TShellTokenFacts kRestricted{
    .thisSession = true, .mediumIntegrityOrAbove = true, .restricted = true, .impersonates = true};
constexpr TShellTokenFacts kIdentificationOnly{
    .thisSession = true, .mediumIntegrityOrAbove = true, .restricted = false, .impersonates = false};

const std::wstring kNoDesktopUser =
    L"Unable to find the user signed in to Windows, whose Documents folder the add-ons go to. Please make "
    L"sure the Windows desktop is running and start the installer again. Under Wine or CrossOver, turn off "
    L"any setting that hides Wine from programs (HideWineExports) and start the installer again.";

TEST(DesktopUserToken, IsTheShellsWhenItIsTheUsersElseARestrictedOwnCopyForTheSameUserElseNone) {
  TUserToken shellUser = &TFakeUserFolders::shellUser;
  TUserToken restricted = &TFakeUserFolders::restrictedInstaller;
  const struct {
    const char *what;
    std::optional<TShellTokenFacts> shell;
    bool installerIsDesktopUser;
    bool restrictedCopyMade;
    TUserToken token; // nullptr: no token, the failure
  } cases[] = {
      {"the user's own shell", kAcceptable, false, true, shellUser},
      {"the user's own shell, the installer the same user", kAcceptable, true, true, shellUser},
      {"a shell of another session, the same user", kOtherSession, true, true, restricted},
      {"a shell of another session, another user", kOtherSession, false, true, nullptr},
      {"a shell at low integrity, the same user", kLowIntegrity, true, true, restricted},
      {"a shell at low integrity, another user", kLowIntegrity, false, true, nullptr},
      {"a restricted shell, the same user", kRestricted, true, true, restricted},
      {"a restricted shell, another user", kRestricted, false, true, nullptr},
      {"a copy lowered to identification, another user", kIdentificationOnly, false, true, nullptr},
      {"no shell, the same user", std::nullopt, true, true, restricted},
      {"no shell, the same user, the restricted copy not made", std::nullopt, true, false, nullptr},
      {"no shell, another user", std::nullopt, false, true, nullptr},
  };
  for (const auto &c : cases) {
    TFakeUserFolders folders;
    folders.shell = c.shell;
    folders.installerIsDesktopUser = c.installerIsDesktopUser;
    folders.restrictedCopyMade = c.restrictedCopyMade;
    if (c.token) {
      EXPECT_EQ(DesktopUserToken(folders), c.token) << c.what;
      continue;
    }
    try {
      DesktopUserToken(folders);
      ADD_FAILURE() << c.what << ": a token was given";
    } catch (const EFailure &failure) {
      EXPECT_EQ(failure.Message(), kNoDesktopUser) << c.what;
    }
  }
}
} // namespace
