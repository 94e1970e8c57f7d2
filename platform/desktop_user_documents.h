#pragma once

#include <optional>
#include <string>

// An access token as the system hands it out, held by the object that gave it.
using TUserToken = void *;

// What the system tells of the token of the shell's process, read from the copy made for
// impersonation.
struct TShellTokenFacts {
  bool thisSession = false;            // of the session this program runs in
  bool mediumIntegrityOrAbove = false; // a low one is a sandbox's, not the user's
  bool restricted = false;             // restricting SIDs: a sandbox's again
  bool impersonates = false;           // the copy came back at the impersonation level, not lowered
};

// The people at this computer. A standard user who installs types an administrator's password,
// and the program then runs as that administrator; the roster belongs to the user at the desktop,
// whose shell owns the desktop's shell window.
class TUserFolders {
public:
  virtual ~TUserFolders() = default;
  // The facts of the shell window's owner's token; nothing when there is no shell window or its
  // token does not open.
  virtual std::optional<TShellTokenFacts> ShellToken() = 0;
  // The impersonation copy of that token, held by this object.
  virtual TUserToken ShellUserToken() = 0;
  // True when the user this program runs as is the one signed in to this session.
  virtual bool InstallerIsDesktopUser() = 0;
  // This program's own token without its administrators group (deny-only), at medium integrity,
  // held by this object; nullptr when it cannot be made.
  virtual TUserToken RestrictedInstallerToken() = 0;
  // The Documents folder of the token's user (this program's own for a null token), ending in "\"
  // (created if missing); "" when unresolved.
  virtual std::wstring DocumentsFolder(TUserToken token) = 0;
};

// The token to act with for the user at the desktop: the shell's when it is of this session, at
// medium integrity or above, unrestricted and impersonable. Any program can end the shell or make a
// window of its own the shell window, so the program's own elevated token never stands in for it:
// only a copy without the administrators' rights, and only when the program runs as the user
// signed in here. Throws EFailure when there is none.
TUserToken DesktopUserToken(TUserFolders &folders);
