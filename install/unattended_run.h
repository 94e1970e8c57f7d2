#pragma once

#include "install_run.h"

// The run that a launcher or mod manager starts: the one OK starts, with every failure in the log
// instead of a box, and the outcome its exit code tells.
TRunOutcome RunUnattended(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                          THostSystem host, TRunLog &log);
