#pragma once

#include <optional>
#include <string>

// An access token as the system hands it out, held by the object that gave it.
using TUserToken = void *;

// What the system tells of the token of the shell's process, read from the copy made for
// impersonation.
struct TShellTokenFacts {
  bool thisSession = false;            // of the session this program runs in
  bool sessionsLogon = false;          // its logon SID is the one this session's window station names
  bool mediumIntegrityOrAbove = false; // a low one is a sandbox's, not the user's
  bool restricted = false;             // restricting SIDs: a sandbox's again
  bool impersonates = false;           // the copy came back at the impersonation level, not lowered
  bool elevated = false;               // a full administrator's: UAC off, or the built-in Administrator
  bool installersUser = false;         // its user's SID is the one this program runs as
};

// The token that acts for the desktop user when it is this program's own: no boundary lies between.
inline constexpr TUserToken kOwnToken = nullptr;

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
  // True when this program runs under the logon of the user signed in to this session (SIDs compared).
  virtual bool InstallerIsDesktopUser() = 0;
  // This program's own token without its administrators group (deny-only), at medium integrity,
  // held by this object; nullptr when it cannot be made.
  virtual TUserToken RestrictedInstallerToken() = 0;
  // The Documents folder of the token's user (this program's own for a null token), ending in "\"
  // as that user's settings give it, neither created nor checked; "" when unresolved.
  virtual std::wstring DocumentsFolder(TUserToken token) = 0;
};

// The token to act with for the user at the desktop. The shell's, when it is of this session's logon,
// at medium integrity or above, unrestricted and impersonable: if it is not elevated, that copy; if it
// is elevated and its user is this program's own (UAC off, the built-in Administrator), there is no
// boundary to protect and this program's own token acts (kOwnToken); an elevated token of anyone
// else is refused. Any program can end the shell or make a window of its own the shell window, so
// without an acceptable one the program's own elevated token never stands in: only a copy without
// the administrators' rights, and only when the program runs under this session's logon. Throws
// EFailure when there is none.
TUserToken DesktopUserToken(TUserFolders &folders);
