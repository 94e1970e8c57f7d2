#include "install/unattended_run.h"

#include "install/logged_windows.h"

namespace {
void Report(const EFailure &failure, const TInstallForm &form, TWindowServices &windows,
            const std::wstring &caption) {
  if (!caption.empty())
    windows.MessageDlg(form.Handle, caption, failure.Message());
}
} // namespace

TRunOutcome RunUnattended(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                          THostSystem host, TRunLog &log, const std::wstring &reportCaption) {
  TLoggedWindows logged(windows, log, !reportCaption.empty());
  try {
    return RunInstall(form, system, logged, L"", host, log);
  } catch (const ENothingInstalled &stopped) {
    Report(stopped, form, windows, reportCaption);
    return TRunOutcome::kStopped;
  } catch (const EFailure &failed) {
    Report(failed, form, windows, reportCaption);
    return TRunOutcome::kFailed;
  } catch (...) {
    log.Add(L"Failed: an unknown failure");
    log.SetReason(L"an unknown failure");
    return TRunOutcome::kFailed;
  }
}
