#pragma once

#include <windows.h>

#include <optional>

#include "desktop_user_documents.h"
#include "win32_handles.h"

// The token of a process, opened to be read and copied. An administrator whose password a standard
// user typed cannot open that user's processes plainly: SeDebugPrivilege is enabled for this one
// open, on this thread only. None when it does not open.
TUniqueKernelHandle OpenProcessTokenOf(DWORD processId);

// What the system tells of token, an impersonation copy: see TShellTokenFacts.
TShellTokenFacts FactsOf(HANDLE token);

// A copy of token for impersonation at SecurityImpersonation, which the thread may take on and the
// shell may read folders with; none when it cannot be made.
TUniqueKernelHandle ImpersonationCopy(HANDLE token);

// This process's own token for impersonation with the administrators group for deny only, no
// privilege but the one every user has, the user as default owner and medium integrity: the
// rights the user had before consenting. None when it cannot be made.
TUniqueKernelHandle RestrictedOwnToken();

// True when the user signed in to this session is the one this process runs as. The session's
// user is what the session manager recorded at sign-in, which no program of that user can change.
bool SignedInUserIsOwnUser();
