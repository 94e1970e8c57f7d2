#include "win32_tokens.h"

#include <sddl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "filtered_groups.h"
#include "win32_thread_identity.h"

namespace {
// The token's information of the kind, as the system lays it out; empty when it cannot be read.
std::vector<std::byte> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  std::vector<std::byte> information(size);
  if (size == 0 || !GetTokenInformation(token, kind, information.data(), size, &size))
    return {};
  return information;
}

template <typename TValue> std::optional<TValue> TokenValue(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  TValue value{};
  DWORD size = 0;
  if (!GetTokenInformation(token, kind, &value, sizeof value, &size))
    return std::nullopt;
  return value;
}

TUniqueKernelHandle OwnToken(DWORD access) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), access, &token))
    return {};
  return TUniqueKernelHandle(token);
}

// A well-known SID, in a buffer of the largest size a SID can have.
struct TWellKnownSid {
  explicit TWellKnownSid(WELL_KNOWN_SID_TYPE type) {
    DWORD size = sizeof bytes;
    made = CreateWellKnownSid(type, nullptr, bytes, &size);
  }
  PSID Get() { return bytes; }
  BYTE bytes[SECURITY_MAX_SID_SIZE] = {};
  bool made = false;
};

// The RID of the token's integrity label; nothing when it has none.
std::optional<DWORD> IntegrityLevel(HANDLE token) {
  std::vector<std::byte> label = TokenInformation(token, TokenIntegrityLevel);
  if (label.empty())
    return std::nullopt;
  const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL *>(label.data())->Label.Sid;
  return *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u);
}

// A system that ignored part of the restriction must not have its copy used: read back what it made.
bool RestrictedAsAsked(HANDLE impersonation) {
  TWellKnownSid administrators(WinBuiltinAdministratorsSid);
  BOOL administrator = TRUE;
  return FactsOf(impersonation).impersonates &&
         IntegrityLevel(impersonation) == SECURITY_MANDATORY_MEDIUM_RID && administrators.made &&
         CheckTokenMembership(impersonation, administrators.Get(), &administrator) && !administrator;
}

TUniqueKernelHandle PlainlyOpenProcessToken(DWORD processId, const std::function<bool()> &stillThatProcess,
                                            DWORD &error) {
  const TUniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) {
    error = GetLastError();
    return {};
  }
  // The id may have been another process's by the time it was opened; while the handle is held, it
  // can be no one else's.
  if (!stillThatProcess()) {
    error = ERROR_INVALID_HANDLE;
    return {};
  }
  HANDLE token = nullptr;
  if (OpenProcessToken(process.Get(), TOKEN_QUERY | TOKEN_DUPLICATE, &token))
    return TUniqueKernelHandle(token);
  error = GetLastError();
  return {};
}

// A copy of this process's token for this thread, with the privilege enabled; none when the process
// does not hold it.
TUniqueKernelHandle OwnTokenWithPrivilege(const wchar_t *privilege) {
  LUID id{};
  const TUniqueKernelHandle own = OwnToken(TOKEN_DUPLICATE);
  HANDLE copy = nullptr;
  if (!LookupPrivilegeValueW(nullptr, privilege, &id) || !own ||
      !DuplicateTokenEx(own.Get(), TOKEN_ADJUST_PRIVILEGES | TOKEN_IMPERSONATE | TOKEN_QUERY, nullptr,
                        SecurityImpersonation, TokenImpersonation, &copy))
    return {};
  TUniqueKernelHandle adjusted(copy);
  TOKEN_PRIVILEGES enable{1, {{id, SE_PRIVILEGE_ENABLED}}};
  if (!AdjustTokenPrivileges(adjusted.Get(), FALSE, &enable, 0, nullptr, nullptr) ||
      GetLastError() == ERROR_NOT_ALL_ASSIGNED)
    return {};
  return adjusted;
}

bool SetIntegrityMedium(HANDLE token) {
  TWellKnownSid medium(WinMediumLabelSid);
  TOKEN_MANDATORY_LABEL label{{medium.Get(), SE_GROUP_INTEGRITY}};
  return medium.made &&
         SetTokenInformation(token, TokenIntegrityLevel, &label, sizeof label + GetLengthSid(medium.Get()));
}

// An elevated administrator's files are owned by the administrators group by default, which the
// copy holds for deny only: its files are the user's own.
bool SetOwnerToUser(HANDLE token) {
  std::vector<std::byte> user = TokenInformation(token, TokenUser);
  if (user.empty())
    return false;
  TOKEN_OWNER owner{reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid};
  return SetTokenInformation(token, TokenOwner, &owner, sizeof owner);
}

// The SID of the token's user; empty when it cannot be read.
std::vector<std::byte> UserSid(HANDLE token) {
  const std::vector<std::byte> user = TokenInformation(token, TokenUser);
  if (user.empty())
    return {};
  const PSID sid = reinterpret_cast<const TOKEN_USER *>(user.data())->User.Sid;
  const auto *bytes = static_cast<const std::byte *>(sid);
  return {bytes, bytes + GetLengthSid(sid)};
}

// The logon SID of the token's logon session; empty when it has none.
std::vector<std::byte> LogonSid(HANDLE token) {
  const std::vector<std::byte> groups = TokenInformation(token, TokenGroups);
  if (groups.empty())
    return {};
  const auto *list = reinterpret_cast<const TOKEN_GROUPS *>(groups.data());
  for (DWORD i = 0; i < list->GroupCount; ++i)
    if ((list->Groups[i].Attributes & SE_GROUP_LOGON_ID) == SE_GROUP_LOGON_ID) {
      const auto *bytes = static_cast<const std::byte *>(list->Groups[i].Sid);
      return {bytes, bytes + GetLengthSid(list->Groups[i].Sid)};
    }
  return {};
}

// The logon SID that this session's window station belongs to: the interactive logon of the user
// signed in here, recorded by the system, which no program of theirs can change and which needs no
// name lookup (an Azure AD or offline domain account's name may not look up). Empty when the system
// does not tell.
std::vector<std::byte> SessionsLogonSid() {
  DWORD size = 0;
  GetUserObjectInformationW(GetProcessWindowStation(), UOI_USER_SID, nullptr, 0, &size);
  std::vector<std::byte> sid(size);
  if (size == 0 ||
      !GetUserObjectInformationW(GetProcessWindowStation(), UOI_USER_SID, sid.data(), size, &size) ||
      !IsValidSid(sid.data()))
    return {};
  sid.resize(GetLengthSid(sid.data()));
  return sid;
}

bool SameSid(const std::vector<std::byte> &a, const std::vector<std::byte> &b) {
  return !a.empty() && a == b;
}

std::wstring SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text))
    return L"";
  const TUniqueLocalMemory<wchar_t> owned(text);
  return text;
}

// The token's groups whose attributes hold all of required, as SID strings.
std::vector<std::wstring> GroupSids(HANDLE token, DWORD required) {
  const std::vector<std::byte> groups = TokenInformation(token, TokenGroups);
  std::vector<std::wstring> sids;
  if (groups.empty())
    return sids;
  const auto *list = reinterpret_cast<const TOKEN_GROUPS *>(groups.data());
  for (DWORD i = 0; i < list->GroupCount; ++i)
    if ((list->Groups[i].Attributes & required) == required)
      sids.push_back(SidText(list->Groups[i].Sid));
  return sids;
}

// What the system's own filtered token holds for deny only: the linked token of this elevated one,
// when the token is split; nothing otherwise (UAC off, the built-in Administrator).
std::optional<std::vector<std::wstring>> SystemsFilteredDenyOnly(HANDLE own) {
  const std::optional<TOKEN_ELEVATION_TYPE> type = TokenValue<TOKEN_ELEVATION_TYPE>(own, TokenElevationType);
  const std::optional<TOKEN_LINKED_TOKEN> linked =
      type == TokenElevationTypeFull ? TokenValue<TOKEN_LINKED_TOKEN>(own, TokenLinkedToken) : std::nullopt;
  if (!linked || !linked->LinkedToken)
    return std::nullopt;
  const TUniqueKernelHandle filtered(linked->LinkedToken);
  return GroupSids(filtered.Get(), SE_GROUP_USE_FOR_DENY_ONLY);
}

// The copy's new objects are the user's and SYSTEM's alone, not the elevated default's.
bool SetDefaultDaclToUserAndSystem(HANDLE token) {
  std::vector<std::byte> user = UserSid(token);
  TWellKnownSid system(WinLocalSystemSid);
  if (user.empty() || !system.made)
    return false;
  const DWORD size = sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) +
                     static_cast<DWORD>(user.size()) + GetLengthSid(system.Get());
  std::vector<std::byte> acl(size);
  auto *list = reinterpret_cast<ACL *>(acl.data());
  TOKEN_DEFAULT_DACL dacl{list};
  return InitializeAcl(list, size, ACL_REVISION) &&
         AddAccessAllowedAce(list, ACL_REVISION, GENERIC_ALL, user.data()) &&
         AddAccessAllowedAce(list, ACL_REVISION, GENERIC_ALL, system.Get()) &&
         SetTokenInformation(token, TokenDefaultDacl, &dacl, sizeof dacl);
}
} // namespace

TUniqueKernelHandle OpenProcessTokenOf(DWORD processId, const std::function<bool()> &stillThatProcess) {
  DWORD error = ERROR_SUCCESS;
  if (TUniqueKernelHandle token = PlainlyOpenProcessToken(processId, stillThatProcess, error);
      token || error != ERROR_ACCESS_DENIED)
    return token;
  const TUniqueKernelHandle debugging = OwnTokenWithPrivilege(SE_DEBUG_NAME);
  if (!debugging)
    return {};
  const TThreadIdentity identity(debugging.Get());
  if (identity.Error() != ERROR_SUCCESS)
    return {};
  return PlainlyOpenProcessToken(processId, stillThatProcess, error);
}

TShellTokenFacts FactsOf(HANDLE token) {
  TShellTokenFacts facts;
  facts.sessionsLogon = SameSid(LogonSid(token), SessionsLogonSid());
  const std::optional<TOKEN_ELEVATION> elevation = TokenValue<TOKEN_ELEVATION>(token, TokenElevation);
  facts.elevated = !elevation || elevation->TokenIsElevated != 0; // unknown counts as elevated
  const TUniqueKernelHandle own = OwnToken(TOKEN_QUERY);
  facts.installersUser = own && SameSid(UserSid(token), UserSid(own.Get()));
  DWORD ownSession = 0;
  const std::optional<DWORD> session = TokenValue<DWORD>(token, TokenSessionId);
  facts.thisSession =
      session && ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) && *session == ownSession;
  // A token without a label has no integrity to speak of: not the user's desktop.
  const std::optional<DWORD> integrity = IntegrityLevel(token);
  facts.mediumIntegrityOrAbove = integrity && *integrity >= SECURITY_MANDATORY_MEDIUM_RID;
  facts.restricted = IsTokenRestricted(token);
  const std::optional<SECURITY_IMPERSONATION_LEVEL> level =
      TokenValue<SECURITY_IMPERSONATION_LEVEL>(token, TokenImpersonationLevel);
  facts.impersonates = level == SecurityImpersonation;
  return facts;
}

TUniqueKernelHandle ImpersonationCopy(HANDLE token) {
  HANDLE copy = nullptr;
  if (!DuplicateTokenEx(token, TOKEN_QUERY | TOKEN_IMPERSONATE, nullptr, SecurityImpersonation,
                        TokenImpersonation, &copy))
    return {};
  return TUniqueKernelHandle(copy);
}

TUniqueKernelHandle RestrictedOwnToken() {
  // The copy has the rights the own token was opened with.
  const TUniqueKernelHandle own = OwnToken(TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ADJUST_DEFAULT);
  if (!own)
    return {};
  const std::vector<std::wstring> denyOnly =
      GroupsToDenyOnly(GroupSids(own.Get(), 0), SystemsFilteredDenyOnly(own.Get()));
  // The SIDs as the token holds them, for the groups to make deny-only.
  const std::vector<std::byte> groups = TokenInformation(own.Get(), TokenGroups);
  if (groups.empty())
    return {};
  const auto *list = reinterpret_cast<const TOKEN_GROUPS *>(groups.data());
  std::vector<SID_AND_ATTRIBUTES> disable;
  for (DWORD i = 0; i < list->GroupCount; ++i)
    if (std::ranges::find(denyOnly, SidText(list->Groups[i].Sid)) != denyOnly.end())
      disable.push_back({list->Groups[i].Sid, 0});
  HANDLE restricted = nullptr;
  if (!CreateRestrictedToken(own.Get(), DISABLE_MAX_PRIVILEGE, static_cast<DWORD>(disable.size()),
                             disable.data(), 0, nullptr, 0, nullptr, &restricted))
    return {};
  const TUniqueKernelHandle copy(restricted);
  if (!SetIntegrityMedium(copy.Get()) || !SetOwnerToUser(copy.Get()) ||
      !SetDefaultDaclToUserAndSystem(copy.Get()))
    return {};
  TUniqueKernelHandle impersonation = ImpersonationCopy(copy.Get());
  if (!impersonation || !RestrictedAsAsked(impersonation.Get()))
    return {};
  return impersonation;
}

bool SignedInUserIsOwnUser() {
  const TUniqueKernelHandle own = OwnToken(TOKEN_QUERY);
  return own && SameSid(LogonSid(own.Get()), SessionsLogonSid());
}
