#include "win32_application.h"

namespace {
std::wstring &Title() {
  static std::wstring title;
  return title;
}
} // namespace

void SetApplicationTitle(std::wstring title) { Title() = std::move(title); }

const std::wstring &ApplicationTitle() { return Title(); }
