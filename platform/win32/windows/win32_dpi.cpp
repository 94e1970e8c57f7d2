#include "platform/win32/windows/win32_dpi.h"

#include "platform/base/dpi_scale.h"
#include "platform/win32/base/win32_system_library.h"

namespace {
template <typename TFunction> TFunction User32Function(const char *name) {
  return LoadedFunction<TFunction>(L"user32.dll", name);
}

using TGetDpiForWindow = UINT(WINAPI *)(HWND);
using TAdjustWindowRectExForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
using TSystemParametersInfoForDpi = BOOL(WINAPI *)(UINT, UINT, void *, UINT, UINT);
using TGetSystemMetricsForDpi = int(WINAPI *)(int, UINT);
} // namespace

int DpiForWindow(HWND window) {
  static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
  if (getDpiForWindow)
    if (const UINT dpi = getDpiForWindow(window))
      return static_cast<int>(dpi);
  return SystemDpi();
}

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

SIZE WindowSizeAt(int designClientWidth, int designClientHeight, DWORD style, DWORD exStyle, int dpi) {
  static const auto adjustForDpi = User32Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, ScaleToDpi(designClientWidth, dpi), ScaleToDpi(designClientHeight, dpi)};
  if (adjustForDpi)
    adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
  else
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

TUniqueGdiObject CreateMessageFont(int dpi) {
  static const auto parametersForDpi =
      User32Function<TSystemParametersInfoForDpi>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (parametersForDpi) {
    parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi));
  } else {
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, SystemDpi());
  }
  return TUniqueGdiObject(CreateFontIndirectW(&metrics.lfMessageFont));
}

int SystemMetricForDpi(int index, int dpi) {
  static const auto metricsForDpi = User32Function<TGetSystemMetricsForDpi>("GetSystemMetricsForDpi");
  return metricsForDpi ? metricsForDpi(index, static_cast<UINT>(dpi))
                       : MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}
