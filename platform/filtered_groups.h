#pragma once

#include <optional>
#include <string>
#include <vector>

// The groups that a restricted copy of this program's token holds for deny only, so that it has the
// rights the user had before consenting: the ones the system's own filtered token (the linked token
// of a split one) holds for deny only, when the system tells them; else the groups that Windows
// filters out of an administrator's token at sign-in. SIDs as strings ("S-1-5-32-544").
std::vector<std::wstring> GroupsToDenyOnly(const std::vector<std::wstring> &ownGroups,
                                           const std::optional<std::vector<std::wstring>> &filteredDenyOnly);

// True for a group that Windows filters out of an administrator's token at sign-in.
bool FilteredAtSignIn(const std::wstring &sid);
