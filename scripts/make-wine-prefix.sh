#!/bin/sh
# make-wine-prefix.sh DIR: a quiet 64-bit Wine prefix for tests and the demo.
set -eu
P=$1
rm -rf "$P"
H=$(mktemp -d)
export HOME="$H" WINEPREFIX="$P" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
W=$(dirname "$0")/wine64
$W wineboot -i >/dev/null 2>&1
# A crash must end the process, not wait on a dialog.
$W reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
$W winecfg /v win10 >/dev/null 2>&1
/usr/lib/wine/wineserver -w
# Documents and the like are links to $HOME in a new prefix; tests need folders of their own.
for d in Desktop Documents Downloads Music Pictures Videos Templates; do
  f="$P/drive_c/users/$(id -un)/$d"
  if [ -L "$f" ]; then rm "$f"; mkdir "$f"; fi
done
rm -rf "$H"
