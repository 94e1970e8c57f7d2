#pragma once

#include <string_view>

#include "package_settings.h"

// What the whole program says of itself, whichever window or process says it.

// The application title: the caption of the generic failure report.
inline constexpr std::wstring_view kApplicationTitle = L"InstallZarnik - Risters";

// The release's version, a.b.c.d.
inline constexpr std::wstring_view kPackageVersion = PACKAGE_VERSION_WIDE;

// The package's add-ons web page, opened after an install; its host is the release's.
inline constexpr std::wstring_view kAddonsWebPageUrl = PACKAGE_WEB_PAGE_URL;
