#pragma once

#include <string>

// The system's own version for a log: "Windows 10.0.19045", and Wine's after it where ntdll tells it.
std::wstring SystemVersionText();
