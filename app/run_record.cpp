#include "app/run_record.h"

#include "app/main_window/main_window_layout.h"
#include "app/program_facts.h"
#include "install/exit_code.h"
#include "install/run_log_file.h"
#include "platform/base/decimal_text.h"
#include "platform/win32/base/win32_system_version.h"

TRunRecord::TRunRecord(const TCommandLine &line, std::wstring_view arguments, THostSystem host,
                       TSystemServices &system)
    : line_(line), host_(host), system_(system), logTarget_(LogTargetOf(line, system)) {
  if (line.log) {
    writer_ = std::make_unique<TLogWriter>(logTarget_, system);
    log_.SetSink([this](const std::wstring &text) { writer_->Add(text); });
  }
  log_.Add(std::wstring(kApplicationTitle) + L' ' + std::wstring(kPackageVersion) + L": " +
           std::wstring(kForm1Layout.caption));
  log_.Add(L"Started " + TimeText(system.LocalTime()) + L" on " + SystemVersionText() +
           (host == THostSystem::kWine ? L", taking Wine's way" : L", taking Windows' way"));
  log_.Add(L"Command line:" + std::wstring(arguments));
  if (!logTarget_.refused.empty())
    log_.Add(L"The log's file on the command line was refused, as the line cannot be followed: " +
             logTarget_.refused);
  if (!line.ignored.empty()) {
    std::wstring ignored = L"Taken and ignored, as they mean nothing for this installer:";
    for (const std::wstring &name : line.ignored)
      ignored += L' ' + name;
    log_.Add(ignored);
  }
  if (line.currentUser)
    log_.Add(L"/CURRENTUSER: the installer never asks for an administrator's rights");
  if (line.suppressMessageBoxes)
    log_.Add(L"/SUPPRESSMSGBOXES: no report is shown");
}

TRunRecord::~TRunRecord() { log_.SetSink({}); }

void TRunRecord::AimAt(const std::wstring &gameFolder) noexcept {
  if (!writer_ || logTarget_.file.empty())
    return;
  try {
    writer_->Avoid(PlacesOfRun(gameFolder, system_.DocumentsFolder(), kForm1Layout.catalogue));
  } catch (...) { // the log stays where it was
  }
}

int TRunRecord::Finish(int exitCode) noexcept {
  if (!line_.log)
    return exitCode;
  try {
    log_.Add(L"Ended " + TimeText(system_.LocalTime()) + L" with exit code " + DecimalText(exitCode) +
             EndingReason(exitCode, log_.Reason()));
  } catch (...) { // the lines before it still go
  }
  writer_->Close();
  return exitCode;
}
