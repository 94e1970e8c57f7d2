// Linked into the tests' player-way installers in place of the program's token detection: the
// installer then runs as a standard player would under Wine, where every token is elevated. Never
// part of the shipped exe.
#include "platform/win32/trust/win32_own_token.h"

TOwnToken DetectOwnToken() { return TOwnToken::kLimited; }
