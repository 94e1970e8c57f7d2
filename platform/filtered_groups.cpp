#include "filtered_groups.h"

#include <algorithm>
#include <cstdint>

namespace {
// The relative id that ends the SID, and what comes before it.
struct TSidParts {
  std::wstring prefix;
  std::uint32_t rid = 0;
};

std::optional<TSidParts> Split(const std::wstring &sid) {
  const std::size_t dash = sid.rfind(L'-');
  if (dash == std::wstring::npos || dash + 1 == sid.size())
    return std::nullopt;
  std::uint32_t rid = 0;
  for (std::size_t i = dash + 1; i < sid.size(); ++i) {
    if (sid[i] < L'0' || sid[i] > L'9')
      return std::nullopt;
    rid = rid * 10 + static_cast<std::uint32_t>(sid[i] - L'0');
  }
  return TSidParts{sid.substr(0, dash), rid};
}

// Builtin groups: Administrators, Power Users, Account, System (Server), Print and Backup Operators,
// Pre-Windows 2000 Compatible Access, Network Configuration and Cryptographic Operators.
constexpr std::uint32_t kBuiltin[] = {544, 547, 548, 549, 550, 551, 554, 556, 569};
// A domain's groups: Enterprise Read-only Domain Controllers, Domain Admins, Domain Controllers, Cert
// Publishers, Schema Admins, Enterprise Admins, Group Policy Creator Owners, Read-only Domain
// Controllers, RAS and IAS Servers.
constexpr std::uint32_t kDomain[] = {498, 512, 516, 517, 518, 519, 520, 521, 553};
} // namespace

bool FilteredAtSignIn(const std::wstring &sid) {
  if (sid == L"S-1-5-114") // a local account that is a member of Administrators
    return true;
  const std::optional<TSidParts> parts = Split(sid);
  if (!parts)
    return false;
  if (parts->prefix == L"S-1-5-32")
    return std::ranges::find(kBuiltin, parts->rid) != std::end(kBuiltin);
  // S-1-5-21-<three sub-authorities> is a domain's or a computer's.
  return parts->prefix.starts_with(L"S-1-5-21-") && std::ranges::count(parts->prefix, L'-') == 6 &&
         std::ranges::find(kDomain, parts->rid) != std::end(kDomain);
}

std::vector<std::wstring> GroupsToDenyOnly(const std::vector<std::wstring> &ownGroups,
                                           const std::optional<std::vector<std::wstring>> &filteredDenyOnly) {
  std::vector<std::wstring> denyOnly;
  for (const std::wstring &group : ownGroups) {
    // The administrators' group always goes, whatever the system's copy says.
    const bool deny =
        group == L"S-1-5-32-544" ||
        (filteredDenyOnly ? std::ranges::find(*filteredDenyOnly, group) != filteredDenyOnly->end()
                          : FilteredAtSignIn(group));
    if (deny)
      denyOnly.push_back(group);
  }
  return denyOnly;
}
