#include "platform/win32/base/win32_system_version.h"

#include <windows.h>

#include "platform/base/decimal_text.h"
#include "platform/win32/base/win32_system_library.h"

namespace {
using TRtlGetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
using TWineGetVersion = const char *(CDECL *)();
} // namespace

// RtlGetVersion, unlike GetVersionEx, does not answer with the version that the manifest declares.
std::wstring SystemVersionText() {
  std::wstring text = L"Windows";
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (const auto getVersion = LoadedFunction<TRtlGetVersion>(L"ntdll.dll", "RtlGetVersion");
      getVersion && getVersion(&version) == 0)
    text += L' ' + DecimalText(version.dwMajorVersion) + L'.' + DecimalText(version.dwMinorVersion) + L'.' +
            DecimalText(version.dwBuildNumber);
  if (const auto wineVersion = LoadedFunction<TWineGetVersion>(L"ntdll.dll", "wine_get_version")) {
    text += L", Wine ";
    for (const char *c = wineVersion(); *c; ++c)
      text += static_cast<unsigned char>(*c);
  }
  return text;
}
