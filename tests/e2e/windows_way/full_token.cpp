// Linked into the tests' installer of an administrator with UAC off in place of the program's token
// detection: under Wine every token is elevated with a linked one. Never part of the shipped exe.
#include "platform/win32/trust/win32_own_token.h"

TOwnToken DetectOwnToken() { return TOwnToken::kFullWithoutLinkedToken; }
