#include "install/payload_catalogue.h"

#include "platform/base/path_text.h"

std::wstring ResourceNameFor(const std::wstring &fileName) {
  std::wstring name = fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0);
  for (wchar_t &c : name)
    c = AsciiUpper(c);
  return name;
}

TTargetKind TargetKindFor(const std::wstring &fileName) {
  if (fileName == L"exhibition.exh" || fileName == L"exhibition.exha.tdb")
    return TTargetKind::tkUserGameData;
  if (fileName == L"db.viv")
    return TTargetKind::tkGameDbFolder;
  return TTargetKind::tkGameFolder;
}

TPayloadEntry PayloadEntryFor(const std::wstring &fileName) {
  return {fileName, ResourceNameFor(fileName), TargetKindFor(fileName)};
}

std::wstring ResolveTarget(const std::wstring &fileName, const std::wstring &gameFolder,
                           const std::wstring &documentsFolder) {
  switch (TargetKindFor(fileName)) {
  case TTargetKind::tkUserGameData:
    return documentsFolder + L"\\NHL09\\" + fileName;
  case TTargetKind::tkGameDbFolder:
    return gameFolder + L"\\db\\" + fileName;
  case TTargetKind::tkGameFolder:
    break;
  }
  return gameFolder + L"\\" + fileName;
}
