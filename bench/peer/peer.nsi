; The benchmark's peer (bench/run.sh): a plain NSIS installer putting the installer's eight files in
; the same places, in catalogue order (payload/resources.list; run.sh checks the order). Classic UI:
; the directory page, whose Install button starts the copy, then the progress page.
; makensis -DOUT=EXE -DPAYLOAD=FOLDER [-DSTORED] peer.nsi; STORED turns compression off, else solid
; LZMA, what a package maker ships.
Target amd64-unicode
!ifdef STORED
SetCompress off
!else
SetCompressor /SOLID lzma
!endif
Name "Zarnik Roster peer"
; One caption over every page, so that one caption finds the window: each page appends its subcaption
; (": Installation Folder" and so on), and an empty one means the default.
Caption "Zarnik Roster peer"
SubCaption 2 " Setup"
SubCaption 3 " Setup"
SubCaption 4 " Setup"
OutFile "${OUT}"
; The benchmark's game folder.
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
