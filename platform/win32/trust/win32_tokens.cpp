#include "platform/win32/trust/win32_tokens.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/win32/base/win32_handles.h"

namespace {
template <typename TValue> std::optional<TValue> TokenValue(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  TValue value{};
  DWORD size = 0;
  if (!GetTokenInformation(token, kind, &value, sizeof value, &size))
    return std::nullopt;
  return value;
}

// The token's user is SYSTEM.
bool IsSystem(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::byte> user(size);
  return size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
         IsWellKnownSid(reinterpret_cast<const TOKEN_USER *>(user.data())->User.Sid, WinLocalSystemSid);
}
} // namespace

TOwnToken OwnTokenKind() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return TOwnToken::kElevatedWithLinkedToken;
  const TUniqueKernelHandle own(token);
  if (IsSystem(own.Get()))
    return TOwnToken::kSystem;
  const std::optional<TOKEN_ELEVATION> elevation = TokenValue<TOKEN_ELEVATION>(own.Get(), TokenElevation);
  const std::optional<TOKEN_ELEVATION_TYPE> type =
      TokenValue<TOKEN_ELEVATION_TYPE>(own.Get(), TokenElevationType);
  if (!elevation || !type)
    return TOwnToken::kElevatedWithLinkedToken;
  if (!elevation->TokenIsElevated)
    return TOwnToken::kLimited;
  return *type == TokenElevationTypeDefault ? TOwnToken::kFullWithoutLinkedToken
                                            : TOwnToken::kElevatedWithLinkedToken;
}
