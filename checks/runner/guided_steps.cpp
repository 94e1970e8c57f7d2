#include "checks/runner/guided_steps.h"

#include <array>
#include <optional>
#include <string>

#include "checks/runner/console_text.h"

namespace {
struct TGuidedStep {
  const wchar_t *name;
  const wchar_t *steps;
};

// As in docs/windows-checks.md, which explains them at more length.
constexpr std::array kSteps = {
    TGuidedStep{
        L"an elevation as a standard user, an administrator's password at the prompt",
        L"  1. As an administrator, make C:\\Program Files\\NHL 09 with a db folder and an empty\r\n"
        L"     nhl2009.exe in it. Sign in as a standard user (not an administrator).\r\n"
        L"  2. Start InstallZarnik.exe from this kit: no prompt. Type that folder and press OK.\r\n"
        L"  3. At the prompt, which comes now, an administrator types their password.\r\n"
        L"  Expected: the files arrive in that folder and in the standard user's Documents\\NHL09 (not\r\n"
        L"  the administrator's), the import script runs, and the page opens in the standard user's\r\n"
        L"  browser."},
    TGuidedStep{
        L"a game on a USB disk",
        L"  1. On a USB disk, make a folder with a db folder and an empty nhl2009.exe, e.g. E:\\NHL 09.\r\n"
        L"  2. Start InstallZarnik.exe, type that folder into the field, press OK: no prompt comes.\r\n"
        L"  Expected: the files arrive on the USB disk and the import script runs, as for a folder of\r\n"
        L"  the player's: the disk's descriptors may come from another PC, so the tree is not trusted."},
};
} // namespace

void AskGuidedSteps(TCheckReport &report) {
  for (const auto &step : kSteps) {
    std::optional<std::wstring> answer;
    for (int tries = 0; tries < 3; ++tries) {
      PrintLine(L"");
      PrintLine(std::wstring(L"Guided step: ") + step.name);
      answer = AskLine(std::wstring(step.steps) + L"\r\nDid it go as expected? (y/n)");
      if (!answer || *answer == L"y" || *answer == L"n")
        break;
    }
    report.AddAnswer(step.name, answer ? *answer : L"not asked: no one at the console");
  }
}
