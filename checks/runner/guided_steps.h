#pragma once

#include "checks/runner/check_report.h"

// What cannot be done without a person: each step is printed, and the person's y or n is recorded.
// With no one at a console, each is recorded as not asked.
void AskGuidedSteps(TCheckReport &report);
