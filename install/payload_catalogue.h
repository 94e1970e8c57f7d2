#pragma once

#include <string>

// Where a payload file goes.
enum class TTargetKind {
  tkGameFolder,   // the game folder itself
  tkGameDbFolder, // its db sub-folder
  tkUserGameData, // Documents\NHL09
};

// One catalogue row: a payload file as named in the catalogue.
struct TPayloadEntry {
  std::wstring fileName;
  std::wstring resourceName;
  TTargetKind kind;
};

// The file name without its last four characters, letters a to z upper-cased.
std::wstring ResourceNameFor(const std::wstring &fileName);

// The destination class of a file name (case-sensitive).
TTargetKind TargetKindFor(const std::wstring &fileName);

TPayloadEntry PayloadEntryFor(const std::wstring &fileName);

// The destination path: joined as plain strings, nothing trimmed or normalised.
// documentsFolder ends in "\" (or is "").
std::wstring ResolveTarget(const std::wstring &fileName, const std::wstring &gameFolder,
                           const std::wstring &documentsFolder);
