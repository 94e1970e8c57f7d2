Target amd64-unicode
!ifdef STORED
SetCompress off
!else
SetCompressor /SOLID lzma
!endif
Name "Zarnik Roster peer"
Caption "Zarnik Roster peer"
SubCaption 2 " Setup"
SubCaption 3 " Setup"
SubCaption 4 " Setup"
OutFile "${OUT}"
InstallDir "C:\games\NHL 09"
RequestExecutionLevel user
Page directory
Page instfiles
Section
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}\addon_installer23.bat"
  File "${PAYLOAD}\BHimport23.bat"
  SetOutPath "$INSTDIR\db"
  File "${PAYLOAD}\db.viv"
  SetOutPath "$DOCUMENTS\NHL09"
  File "${PAYLOAD}\exhibition.exh"
  File "${PAYLOAD}\exhibition.exha.tdb"
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}\genbhnhl.exe"
  File "${PAYLOAD}\gfxpak.exe"
  File "${PAYLOAD}\IMPBIG.EXE"
SectionEnd
