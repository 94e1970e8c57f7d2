#pragma once

// Window layouts are designed at 120 pixels per inch and scaled to the screen's density.
inline constexpr int kDesignDpi = 120;

// Scales a design-time length to the given density, rounding to the nearest pixel.
constexpr int ScaleToDpi(int designPixels, int dpi) {
  const long long scaled = static_cast<long long>(designPixels) * dpi;
  return static_cast<int>((scaled >= 0 ? scaled + kDesignDpi / 2 : scaled - kDesignDpi / 2) / kDesignDpi);
}
