#!/bin/sh
# Builds the x86_64 installer and runs it under Wine in a throwaway prefix, with a demo game
# folder C:\Games\NHL 09 registered as the game's setup would register it.
#   With a display (DISPLAY set): starts the installer for you to try; the prefix goes when it ends.
#   With none: drives a demo install on a virtual display and saves screenshots to build/demo/.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build_dir=${DEMO_BUILD_DIR:-build/win64}
cmake --preset win64 -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target InstallZarnik e2e_driver
app=$build_dir/app/InstallZarnik.exe
driver=$build_dir/tests/e2e/driver/driver.exe

interactive=${DISPLAY:+yes}
. scripts/wine-session.sh
trap wine_session_end EXIT
trap 'exit 130' INT TERM
wine_session_start demo
reg() { "$W" reg add "$@" /f </dev/null >/dev/null 2>&1; }

game_dir=$WINEPREFIX/drive_c/Games/'NHL 09'
mkdir -p "$game_dir/db"
for documents in "$WINEPREFIX"/drive_c/users/*/Documents; do
  case $documents in */Public/*) ;; *) mkdir -p "$documents/NHL09" ;; esac
done
reg 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\nhl2009.exe' /ve /t REG_SZ \
  /d 'C:\Games\NHL 09\nhl2009.exe'

if [ -n "$interactive" ]; then
  echo "Starting the installer; the demo game folder is C:\\Games\\NHL 09 (in $game_dir)."
  "$W" "$app" </dev/null || true
  exit 0
fi

# A virtual desktop draws title bars (their buttons need Marlett); the web page lands in a log
# instead of a browser.
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x1024
url_log=$WINEPREFIX/opened-urls.log
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$url_log" >"$WINEPREFIX/browser.sh"
chmod +x "$WINEPREFIX/browser.sh"
reg 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$WINEPREFIX/browser.sh"

shots=build/demo
mkdir -p "$shots"
drv() { timeout 60 "$W" "$driver" "$@" </dev/null; }
shot() {
  rect=$(drv rect "$2" | tr -d '\r')
  set -- "$1" $rect
  import -display "$DISPLAY" -window root -crop "$4x$5+$2+$3" +repage "$shots/$1.png"
  echo "  $shots/$1.png"
}

timeout 300 "$W" "$app" </dev/null >/dev/null 2>&1 &
app_pid=$!
main=$(drv wait-window '*' 'ZARNIK ROSTER*' 30000 | tr -d '\r\n')
echo "Screenshots:"
shot main-window "$main"
drv click "$main" id=106
drv message-box 'Thank you' '' 30000 >/dev/null
shot thank-you-box 'Thank you'
drv message-box 'Thank you' OK >/dev/null
console=$(drv wait-window '*Console*' '*BHimport23.bat*' 30000 | tr -d '\r\n')
# The import script's last tool call, then it waits at its closing "pause".
last_call=$(printf '/r\tpreload\\gaudiofa.viv')
i=0
until tail -n 1 "$game_dir/standin-tools.log" 2>/dev/null | grep -qF "$last_call" || [ "$i" -ge 600 ]; do
  sleep 0.1
  i=$((i + 1))
done
shot import-script "$console"
drv key "$console" . space
drv click "$main" id=102
info=$(drv wait-window '*' 'About Addons' 30000 | tr -d '\r\n')
# Its design place runs off the virtual screen's right edge.
drv move "$info" 0 0
shot information-window "$info"
drv click "$info" id=202
drv wait-gone "$info"
drv click "$main" id=107
wait "$app_pid"
echo "Installed into the demo game folder (removed with the prefix when the demo ends):"
ls -l "$game_dir" "$game_dir/db" | sed 's/^/  /'
echo "Web page opened: $(cat "$url_log" 2>/dev/null || echo none)"
