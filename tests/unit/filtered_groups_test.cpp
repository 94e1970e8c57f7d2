#include <gtest/gtest.h>

#include "filtered_groups.h"

namespace {
const std::wstring kAdministrators = L"S-1-5-32-544", kUsers = L"S-1-5-32-545",
                   kBackupOperators = L"S-1-5-32-551";
const std::wstring kLocalAdministrator = L"S-1-5-114", kInteractive = L"S-1-5-4";
const std::wstring kDomainAdmins = L"S-1-5-21-1004336348-1177238915-682003330-512";
const std::wstring kDomainUsers = L"S-1-5-21-1004336348-1177238915-682003330-513";
const std::wstring kCustomGroup = L"S-1-5-21-1004336348-1177238915-682003330-1107";

// An administrator's elevated groups, as a domain member's token has them.
const std::vector<std::wstring> kElevatedGroups = {kAdministrators,     kUsers,       kBackupOperators,
                                                   kLocalAdministrator, kInteractive, kDomainAdmins,
                                                   kDomainUsers,        kCustomGroup};

TEST(GroupsToDenyOnly, MirrorsTheSystemsFilteredTokenElseWhatWindowsFilters) {
  const struct {
    const char *what;
    std::optional<std::vector<std::wstring>> filtered;
    std::vector<std::wstring> denyOnly;
  } cases[] = {
      {"no linked token (UAC off): the groups Windows filters",
       std::nullopt,
       {kAdministrators, kBackupOperators, kLocalAdministrator, kDomainAdmins}},
      {"the linked token's deny-only groups, a group of the domain's own among them",
       std::vector{kAdministrators, kDomainAdmins, kCustomGroup},
       {kAdministrators, kDomainAdmins, kCustomGroup}},
      {"a linked token that holds Administrators fully: it goes all the same",
       std::vector<std::wstring>{},
       {kAdministrators}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(GroupsToDenyOnly(kElevatedGroups, c.filtered), c.denyOnly) << c.what;
}

TEST(GroupsToDenyOnly, TellsFilteredGroupsBySidNotByLook) {
  const struct {
    std::wstring sid;
    bool filtered;
  } cases[] = {
      {L"S-1-5-32-548", true},
      {L"S-1-5-32-5480", false},
      {L"S-1-5-32-545", false},
      {L"S-1-5-21-1-2-3-519", true},
      {L"S-1-5-21-1-2-519", false},
      {L"S-1-5-21-1-2-3-4-519", false},
      {L"S-1-5-80-1-2-3-4-5-512", false},
      {L"S-1-5-114", true},
      {L"S-1-5-113", false},
      {L"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FilteredAtSignIn(c.sid), c.filtered) << testing::PrintToString(c.sid);
}
} // namespace
