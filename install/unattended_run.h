#pragma once

#include "install/install_run.h"

// The run that a launcher or mod manager starts: the one OK starts, with every failure in the log, and
// the outcome its exit code tells. Its boxes and failures show to a person only with a reportCaption
// (/SILENT without /SUPPRESSMSGBOXES), a failure's box under that caption; with "" nothing shows.
TRunOutcome RunUnattended(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                          THostSystem host, TRunLog &log, const std::wstring &reportCaption = L"");
