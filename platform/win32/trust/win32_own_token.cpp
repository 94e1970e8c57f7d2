// Only the detection: tests that take the player's way under Wine link a definition of their own in
// its place, so nothing in the shipped program can choose it.
#include "platform/win32/trust/win32_own_token.h"

#include <windows.h>

#include "platform/win32/trust/win32_tokens.h"

TOwnToken DetectOwnToken() { return OwnTokenKind(); }
