#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "desktop_user_documents.h"
#include "win32_handles.h"

// The token of a process, opened to be read and copied, when stillThatProcess, asked once the process
// is open, says the id still names the process it was read from. An administrator whose password a
// standard user typed cannot open that user's processes plainly: SeDebugPrivilege is enabled for this
// one open, on this thread only. None when it does not open.
TUniqueKernelHandle OpenProcessTokenOf(DWORD processId, const std::function<bool()> &stillThatProcess);

// What the system tells of token, an impersonation copy: see TShellTokenFacts.
TShellTokenFacts FactsOf(HANDLE token);

// A copy of token for impersonation at SecurityImpersonation, which the thread may take on and the
// shell may read folders with; none when it cannot be made.
TUniqueKernelHandle ImpersonationCopy(HANDLE token);

// This process's own token for impersonation with the groups that the system filters at elevation
// for deny only (filtered_groups.h), no privilege but the one every user has, the user as default
// owner, a default DACL of the user and SYSTEM, and medium integrity: the rights the user had before
// consenting. None when it cannot be made.
TUniqueKernelHandle RestrictedOwnToken();

// True when this process runs under the logon of the user signed in to this session: its token's
// logon SID is the one the session's window station belongs to, which the system recorded at sign-in
// and no program of that user can change. An administrator whose password was typed over the user's
// shoulder has a logon of their own.
bool SignedInUserIsOwnUser();
