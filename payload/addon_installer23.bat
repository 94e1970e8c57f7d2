@echo off
echo ***********************************
echo *                                 *
echo *    AddOn Installer for NHL09    *
echo *                                 *
echo *     ZARNIK ROSTER 2022-2023     *
echo *                                 *
echo ***********************************
echo.

rem Add-on files are dropped loose into the game folder; this merges them into the game's archives.
rem It works in the folder below when that exists, otherwise in the folder it was started from.
if exist "c:\programme\ea sports\nhl 09\" cd /d "c:\programme\ea sports\nhl 09"

:JERSEYS
if not exist letters*.fsh if not exist num*.fsh if not exist uni*.fsh goto PREVIEW-JERSEYS
echo Installing jerseys...
for %%f in (letters_?????.fsh) do ImpBIG /i gamedata\jerseys.viv %%f %%f /c
for %%f in (num?????.fsh) do ImpBIG /i gamedata\jerseys.viv %%f %%f /c
for %%f in (uni?????.fsh) do ImpBIG /i gamedata\jerseys.viv %%f %%f /c
ImpBIG /r gamedata\jerseys.viv
genbhnhl gamedata\jerseys.viv
ImpBIG /i preload\czone.viv jerseys.bh gamedata\jerseys.bh /c
ImpBIG /i preload\gmisc.viv jerseys.bh gamedata\jerseys.bh /c
ImpBIG /r preload\czone.viv
ImpBIG /r preload\gmisc.viv
del /q letters_?????.fsh num?????.fsh uni?????.fsh 2>nul

:PREVIEW-JERSEYS
if not exist JERS*.big goto ICES
echo Installing jersey previews...
for %%f in (JERS_??????.big) do ImpBIG /i fe\jerapt.viv %%f %%f /c
ImpBIG /r fe\jerapt.viv
genbhnhl fe\jerapt.viv
ImpBIG /i preload\fapt.viv jerapt.bh fe\jerapt.bh /c
ImpBIG /r preload\fapt.viv
del /q JERS_??????.big 2>nul

:ICES
if not exist ICE*.fsh if not exist crowd*.fsh if not exist puck*.fsh goto GOALIES
echo Installing ices...
for %%f in (ICE_???.fsh) do ImpBIG /i gamedata\IceTxtrs.big %%f %%f /c
for %%f in (crowd???.fsh) do ImpBIG /i gamedata\IceTxtrs.big %%f %%f /c
for %%f in (puck_???.fsh) do ImpBIG /i gamedata\IceTxtrs.big %%f %%f /c
ImpBIG /r gamedata\IceTxtrs.big
genbhnhl gamedata\IceTxtrs.big
ImpBIG /i preload\gmisc.viv IceTxtrs.bh gamedata\IceTxtrs.bh /c
ImpBIG /r preload\gmisc.viv
del /q ICE_???.fsh crowd???.fsh puck_???.fsh 2>nul

:GOALIES
if not exist goalies*.fsh goto LOGOS
echo Installing goalie equipment...
for %%f in (goalies_helm_?????.fsh) do ImpBIG /i gamedata\goalies.viv %%f %%f /c
for %%f in (goalies_pads_?????.fsh) do ImpBIG /i gamedata\goalies.viv %%f %%f /c
for %%f in (goalies_stick_?????.fsh) do ImpBIG /i gamedata\goalies.viv %%f %%f /c
ImpBIG /r gamedata\goalies.viv
genbhnhl gamedata\goalies.viv
genbhnhl preload\czonegoalies.viv
ImpBIG /i preload\czone.viv goalies.bh gamedata\goalies.bh
ImpBIG /i preload\czone.viv czonegoalies.bh preload\czonegoalies.bh /c
ImpBIG /i preload\gmisc.viv goalies.bh gamedata\goalies.bh /c
ImpBIG /r preload\czone.viv
ImpBIG /r preload\gmisc.viv
del /q goalies_helm_?????.fsh goalies_pads_?????.fsh goalies_stick_?????.fsh 2>nul

:LOGOS
if not exist LOGO_*.big goto FACEPACKS
echo Installing logos...
for %%f in (LOGO_LRG_??????.big) do ImpBIG /i fe\tlogoapt.viv %%f %%f /c
for %%f in (LOGO_MED_??????.big) do ImpBIG /i fe\tlogoapt.viv %%f %%f /c
ImpBIG /r fe\tlogoapt.viv
genbhnhl fe\tlogoapt.viv
ImpBIG /i preload\gmisc.viv tlogoapt.bh fe\tlogoapt.bh /c
ImpBIG /i preload\fapt.viv tlogoapt.bh fe\tlogoapt.bh /c
ImpBIG /r preload\gmisc.viv
ImpBIG /r preload\fapt.viv
del /q LOGO_LRG_??????.big LOGO_MED_??????.big 2>nul

:FACEPACKS
rem Every .big file still here is taken for a face pack.
if not exist *.big goto CYBERFACES
echo Installing face packs...
for %%f in (?????.big) do ImpBIG /i fe\portapt.viv %%f %%f /c
ImpBIG /r fe\portapt.viv
genbhnhl fe\portapt.viv
ImpBIG /i preload\gmisc.viv portapt.bh fe\portapt.bh /c
ImpBIG /i preload\fapt.viv portapt.bh fe\portapt.bh /c
ImpBIG /r preload\gmisc.viv
ImpBIG /r preload\fapt.viv
del /q *.big 2>nul

:CYBERFACES
if not exist face*.* goto ROSTER
echo Installing cyberfaces...
for %%f in (FACE?????.fsh) do ImpBIG /i gamedata\faces.viv %%f %%f /c
for %%f in (FACE?????.ebo) do ImpBIG /i gamedata\faces.viv %%f %%f /c
ImpBIG /r gamedata\faces.viv
genbhnhl gamedata\faces.viv
ImpBIG /i preload\czone.viv faces.bh gamedata\faces.bh /c
ImpBIG /i preload\gmisc.viv faces.bh gamedata\faces.bh /c
ImpBIG /r preload\czone.viv
ImpBIG /r preload\gmisc.viv
del /q FACE?????.fsh FACE?????.ebo 2>nul

:ROSTER
if not exist db.viv if not exist exhibition.* if not exist local.viv goto PLAYERS
echo Installing the roster...
set "DOCUMENTS="
for /f "tokens=1,2*" %%a in ('reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders" /v Personal 2^>nul') do if /i "%%a"=="Personal" set "DOCUMENTS=%%c"
if not exist "%DOCUMENTS%\NHL09\" md "%DOCUMENTS%\NHL09"
if exist exhibition.exh copy /y exhibition.exh "%DOCUMENTS%\NHL09\" >nul
if exist exhibition.exha.tdb copy /y exhibition.exha.tdb "%DOCUMENTS%\NHL09\" >nul
if exist db.viv copy /y db.viv db\ >nul
if exist local.viv copy /y local.viv fe\ >nul
genbhnhl db\db.viv
ImpBIG /i preload\fapt.viv db.bh db\db.bh /c
ImpBIG /i preload\fmisc.viv local.bh fe\local.bh /c
ImpBIG /r preload\fapt.viv
ImpBIG /r preload\fmisc.viv
del /q db.viv exhibition.* local.viv 2>nul

:PLAYERS
if not exist sticks.fsh if not exist skates.fsh goto END
echo Installing sticks and skates...
if exist sticks.fsh ImpBIG /i gamedata\players.viv sticks.fsh sticks.fsh /c
if exist skates.fsh ImpBIG /i gamedata\players.viv skates.fsh skates.fsh /c
ImpBIG /r gamedata\players.viv
genbhnhl gamedata\players.viv
ImpBIG /i preload\gmisc.viv players.bh gamedata\players.bh /c
ImpBIG /r preload\gmisc.viv
del /q sticks.fsh skates.fsh 2>nul

:END
exit
