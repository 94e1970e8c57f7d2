#pragma once

#include <array>
#include <string_view>

// Place and size of a control, in pixels at the design density (120 DPI).
struct TBounds {
  int left;
  int top;
  int width;
  int height;
};

struct TControlLayout {
  TBounds bounds;
  std::wstring_view text; // caption, or a field's design text
};

// The main window's design: every design-time setting of the window lives here.
struct TForm1Layout {
  std::wstring_view caption;
  int clientWidth;
  int clientHeight;

  TControlLayout Image1;
  TControlLayout BCButton1;
  TControlLayout Label1;
  TControlLayout CestaEdit;
  TControlLayout SpeedButton1;
  TControlLayout BitBtn1;
  TControlLayout BitBtn2;
  TControlLayout FilesList; // hidden
  TControlLayout StartEdit; // hidden; its text is the launch target
  int filesListItemHeight;

  // FilesList's items: the payload catalogue, in the order the files are written.
  std::array<std::wstring_view, 8> catalogue;
};

extern const TForm1Layout kForm1Layout;

// The application title: the caption of the generic failure report.
inline constexpr std::wstring_view kApplicationTitle = L"InstallZarnik - Risters";

// The package's add-ons web page, opened after an install.
inline constexpr std::wstring_view kAddonsWebPageUrl = L"https://" ADDONS_WEB_HOST L"/ZarnikAddons";
