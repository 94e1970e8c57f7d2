#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fakes.h"

namespace {
// What the system tells of a shell token: the user's own at the desktop, and the ways one is not.
constexpr TShellTokenFacts kAcceptable{.thisSession = true,
                                       .sessionsLogon = true,
                                       .mediumIntegrityOrAbove = true,
                                       .restricted = false,
                                       .impersonates = true};

constexpr TShellTokenFacts With(TShellTokenFacts facts, bool TShellTokenFacts::*fact, bool value) {
  facts.*fact = value;
  return facts;
}

constexpr TShellTokenFacts kOtherSession = With(kAcceptable, &TShellTokenFacts::thisSession, false);
constexpr TShellTokenFacts kOtherLogon = With(kAcceptable, &TShellTokenFacts::sessionsLogon, false);
constexpr TShellTokenFacts kLowIntegrity =
    With(kAcceptable, &TShellTokenFacts::mediumIntegrityOrAbove, false);
constexpr TShellTokenFacts kRestricted = With(kAcceptable, &TShellTokenFacts::restricted, true);
constexpr TShellTokenFacts kIdentificationOnly = With(kAcceptable, &TShellTokenFacts::impersonates, false);
// UAC off, or the built-in Administrator: the desktop itself runs elevated.
constexpr TShellTokenFacts kElevatedInstallersUser =
    With(With(kAcceptable, &TShellTokenFacts::elevated, true), &TShellTokenFacts::installersUser, true);
constexpr TShellTokenFacts kElevatedOtherUser = With(kAcceptable, &TShellTokenFacts::elevated, true);

const std::wstring kNoDesktopUser =
    L"Unable to find the user signed in to Windows, whose Documents folder the add-ons go to. Please make "
    L"sure the Windows desktop is running and start the installer again. Under Wine or CrossOver, turn off "
    L"any setting that hides Wine from programs (HideWineExports) and start the installer again.";

enum class TActs { kShell, kRestrictedCopy, kInstallersOwn, kNobody };

TEST(DesktopUserToken, IsTheShellsWhenItIsTheUsersElseARestrictedOwnCopyForTheSameUserElseNone) {
  using enum TActs;
  const struct {
    const char *what;
    std::optional<TShellTokenFacts> shell;
    bool installerIsDesktopUser;
    bool restrictedCopyMade;
    TActs acts;
  } cases[] = {
      {"the user's own shell", kAcceptable, false, true, kShell},
      {"the user's own shell, the installer the same user", kAcceptable, true, true, kShell},
      {"UAC off, the same user", kElevatedInstallersUser, true, true, kInstallersOwn},
      {"an elevated shell of another user", kElevatedOtherUser, false, true, kNobody},
      {"an elevated shell of another user, the installer the session's user", kElevatedOtherUser, true, true,
       kNobody},
      {"a shell of another session, the same user", kOtherSession, true, true, kRestrictedCopy},
      {"a shell of another session, another user", kOtherSession, false, true, kNobody},
      {"a shell of another logon in this session, another user", kOtherLogon, false, true, kNobody},
      {"a shell of another logon, elevated, the installer's user",
       With(kElevatedInstallersUser, &TShellTokenFacts::sessionsLogon, false), false, true, kNobody},
      {"a shell at low integrity, the same user", kLowIntegrity, true, true, kRestrictedCopy},
      {"a shell at low integrity, another user", kLowIntegrity, false, true, kNobody},
      {"a restricted shell, the same user", kRestricted, true, true, kRestrictedCopy},
      {"a restricted shell, another user", kRestricted, false, true, kNobody},
      {"a copy lowered to identification, another user", kIdentificationOnly, false, true, kNobody},
      {"no shell, the same user", std::nullopt, true, true, kRestrictedCopy},
      {"no shell, the same user, the restricted copy not made", std::nullopt, true, false, kNobody},
      {"no shell, another user", std::nullopt, false, true, kNobody},
  };
  for (const auto &c : cases) {
    TFakeUserFolders folders;
    folders.shell = c.shell;
    folders.installerIsDesktopUser = c.installerIsDesktopUser;
    folders.restrictedCopyMade = c.restrictedCopyMade;
    if (c.acts == kNobody) {
      try {
        DesktopUserToken(folders);
        ADD_FAILURE() << c.what << ": a token was given";
      } catch (const EFailure &failure) {
        EXPECT_EQ(failure.Message(), kNoDesktopUser) << c.what;
      }
      continue;
    }
    const TUserToken expected = c.acts == kShell            ? &TFakeUserFolders::shellUser
                                : c.acts == kRestrictedCopy ? &TFakeUserFolders::restrictedInstaller
                                                            : kOwnToken;
    EXPECT_EQ(DesktopUserToken(folders), expected) << c.what;
  }
}
} // namespace
