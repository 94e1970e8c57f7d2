#pragma once

#include <string>

// The application title: the caption of the generic failure report.
void SetApplicationTitle(std::wstring title);
const std::wstring &ApplicationTitle();

// No DLL may come from the program's own or the current folder: its elevated worker is the same exe.
// Call first.
void RestrictDllSearchToSystemFolder();

// COM in a single-threaded apartment (the shell's dialogs need it) while this lives.
class TComApartment {
public:
  TComApartment();
  TComApartment(const TComApartment &) = delete;
  TComApartment &operator=(const TComApartment &) = delete;
  ~TComApartment();

private:
  bool initialised_;
};

// The program's COM apartment, as above: entered by the UI thread at its first COM use rather
// than at start-up, and kept until the program ends. Call before each use.
void EnsureComApartment();
