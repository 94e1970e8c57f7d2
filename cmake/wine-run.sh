#!/bin/sh
# Runs a Windows test executable under wine64 in the prefix that the test run prepared.
: "${WINEPREFIX:?WINEPREFIX must name the test prefix (scripts/test.sh prepares one)}"
export WINEPREFIX WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all,err+winediag}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=d}"
exec /usr/lib/wine/wine64 "$@"
