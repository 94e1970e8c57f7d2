#include "exit_code.h"

int ExitCodeOf(TRunOutcome outcome) {
  switch (outcome) {
  case TRunOutcome::kInstalled:
    return 0;
  case TRunOutcome::kNothingDone:
    return 2; // Inno: cancelled before the installation started
  case TRunOutcome::kFailed:
    return 4; // Inno: a fatal error during the installation
  case TRunOutcome::kEnded:
    return 5; // Inno: cancelled during the installation
  case TRunOutcome::kNoDesktopUser:
    return 10; // past every code Inno has given a meaning
  }
  return 4;
}
