#include "win32_tokens.h"

#include <wtsapi32.h>

#include <string>
#include <vector>

#include "win32_system_library.h"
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

TUniqueKernelHandle PlainlyOpenProcessToken(DWORD processId, DWORD &error) {
  const TUniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  HANDLE token = nullptr;
  if (process && OpenProcessToken(process.Get(), TOKEN_QUERY | TOKEN_DUPLICATE, &token))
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

// "DOMAIN\user" of the user signed in to this session; "" when unknown. wtsapi32 is not a known
// DLL: it comes from the system folder only.
std::wstring SessionUserName() {
  const TUniqueModule wtsapi = LoadSystemLibrary(L"wtsapi32.dll");
  const auto query = reinterpret_cast<decltype(&WTSQuerySessionInformationW)>(
      reinterpret_cast<void *>(GetProcAddress(wtsapi.Get(), "WTSQuerySessionInformationW")));
  const auto release = reinterpret_cast<decltype(&WTSFreeMemory)>(
      reinterpret_cast<void *>(GetProcAddress(wtsapi.Get(), "WTSFreeMemory")));
  if (!query || !release)
    return L"";
  const auto read = [&](WTS_INFO_CLASS kind) {
    LPWSTR text = nullptr;
    DWORD bytes = 0;
    if (!query(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, kind, &text, &bytes) || !text)
      return std::wstring();
    std::wstring value = text;
    release(text);
    return value;
  };
  const std::wstring user = read(WTSUserName);
  const std::wstring domain = read(WTSDomainName);
  if (user.empty())
    return L"";
  return domain.empty() ? user : domain + L"\\" + user;
}

std::vector<std::byte> SidOfAccount(const std::wstring &name) {
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use{};
  LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
  std::vector<std::byte> sid(sidSize);
  std::wstring domain(domainSize, L'\0');
  if (sidSize == 0 ||
      !LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use))
    return {};
  return sid;
}
} // namespace

TUniqueKernelHandle OpenProcessTokenOf(DWORD processId) {
  DWORD error = ERROR_SUCCESS;
  if (TUniqueKernelHandle token = PlainlyOpenProcessToken(processId, error);
      token || error != ERROR_ACCESS_DENIED)
    return token;
  const TUniqueKernelHandle debugging = OwnTokenWithPrivilege(SE_DEBUG_NAME);
  if (!debugging)
    return {};
  const TThreadIdentity identity(debugging.Get());
  if (identity.Error() != ERROR_SUCCESS)
    return {};
  return PlainlyOpenProcessToken(processId, error);
}

TShellTokenFacts FactsOf(HANDLE token) {
  TShellTokenFacts facts;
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
  TWellKnownSid administrators(WinBuiltinAdministratorsSid);
  SID_AND_ATTRIBUTES denyOnly{administrators.Get(), 0};
  HANDLE restricted = nullptr;
  if (!own || !administrators.made ||
      !CreateRestrictedToken(own.Get(), DISABLE_MAX_PRIVILEGE, 1, &denyOnly, 0, nullptr, 0, nullptr,
                             &restricted))
    return {};
  const TUniqueKernelHandle copy(restricted);
  if (!SetIntegrityMedium(copy.Get()) || !SetOwnerToUser(copy.Get()))
    return {};
  TUniqueKernelHandle impersonation = ImpersonationCopy(copy.Get());
  if (!impersonation || !RestrictedAsAsked(impersonation.Get()))
    return {};
  return impersonation;
}

bool SignedInUserIsOwnUser() {
  const std::wstring name = SessionUserName();
  std::vector<std::byte> signedIn = name.empty() ? std::vector<std::byte>{} : SidOfAccount(name);
  const TUniqueKernelHandle own = OwnToken(TOKEN_QUERY);
  std::vector<std::byte> user = own ? TokenInformation(own.Get(), TokenUser) : std::vector<std::byte>{};
  return !signedIn.empty() && !user.empty() &&
         EqualSid(signedIn.data(), reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid);
}
