; The benchmark's peer (bench/run.sh): an NSIS installer putting the installer's eight files in the
; same places, in catalogue order (payload/resources.list; run.sh checks the order).
; makensis -DOUT=EXE -DPAYLOAD=FOLDER [-DSTORED | -DMODERN] peer.nsi
;   (none)   classic UI, solid LZMA: the directory page, whose Install button starts the copy, then the
;            progress page
;   STORED   the same, uncompressed
;   MODERN   what package makers ship: Modern UI 2 with XP styles (common controls 6), run as
;            administrator, a manifest naming the Windows versions it supports and per-monitor
;            density, solid LZMA; the same two pages
Target amd64-unicode
!ifdef STORED
SetCompress off
!else
SetCompressor /SOLID lzma
!endif
!ifdef MODERN
!include MUI2.nsh
XPStyle on
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,System"
!else
RequestExecutionLevel user
!endif
Name "Zarnik Roster peer"
; One caption over every page, so that one caption finds the window: each page appends its subcaption
; (": Installation Folder" and so on), and an empty one means the default. Modern UI 2's pages set
; theirs to one space.
Caption "Zarnik Roster peer"
SubCaption 2 " Setup"
SubCaption 3 " Setup"
SubCaption 4 " Setup"
OutFile "${OUT}"
; The benchmark's game folder.
InstallDir "C:\games\NHL 09"

!ifdef MODERN
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!else
Page directory
Page instfiles
!endif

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
