#pragma once

#include <string>

// The application title: the caption of the generic failure report.
void SetApplicationTitle(std::wstring title);
const std::wstring &ApplicationTitle();
