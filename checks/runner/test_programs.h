#pragma once

#include <functional>
#include <string>
#include <vector>

#include "checks/runner/check_report.h"

// The test cases the kit's list marks as known to differ under Wine, as "Suite.Name", one a line.
std::vector<std::wstring> ReadKnownToDifferList(const std::wstring &path);

// Runs each test case of each test program in testsFolder (*.exe, in name order) in a process of its
// own, as CTest runs them, with workFolder as its current folder. Each case is a check.
void RunTestPrograms(const std::wstring &testsFolder, const std::wstring &workFolder,
                     const std::vector<std::wstring> &knownToDiffer, TCheckReport &report);
