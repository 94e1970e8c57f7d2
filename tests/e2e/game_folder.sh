#!/bin/bash
# The folder field at start-up, from what the game's setup registered, and the browse button.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin game-folder

# value type | registered value | field at start-up | failure report first ("" for none)
while IFS='|' read -r type value field failure; do
  timeout 60 "$W" reg delete "$APP_PATHS_KEY" /f </dev/null >/dev/null 2>&1 || true
  case $type in
  none) ;;
  'key only') wine_reg add "$APP_PATHS_KEY" /f ;;
  *) wine_reg add "$APP_PATHS_KEY" /ve /t "$type" /d "$value" /f ;;
  esac
  app_start
  if [ -n "$failure" ]; then
    message_box "$APP_TITLE" OK
    check_eq "failure report for a $type value" "$failure$FAILURE_TAIL" "$BOX_TEXT"
  fi
  wait_main_window
  check_eq "field for $type \"$value\"" "$field" "$(drv text "$MAIN" "$CESTA_EDIT")"
  close_app
done <<'CASES'
REG_SZ|C:\Program Files (x86)\EA Sports\NHL 09\nhl2009.exe|C:\Program Files (x86)\EA Sports\NHL 09|
none||H:\Origin\NHL 09|
REG_DWORD|1|H:\Origin\NHL 09|Invalid registry data type: "".
REG_SZ|C:\Games\NHL 09\NHL2009.EXE|C:\Games\NHL 09\NHL2009.EXE|
key only|||
REG_EXPAND_SZ|%ProgramFiles%\NHL 09\nhl2009.exe|%ProgramFiles%\NHL 09|
REG_SZ|D:\nhl2009.exe\Hry\Žárník NHL 09\nhl2009.exe|D:\Hry\Žárník NHL 09|
CASES

# What there is when the picker does not come.
no_picker() {
  screenshot "no-picker" "$MAIN"
  die "no folder picker $1; the windows: $(drv windows | tr '\r\n' '  ')"
}

# The browse button: Cancel keeps the field, a confirmed folder replaces it. The picker's
# controls (file name field 1152, Open 1, Cancel 2) are Wine's; Windows lays it out otherwise.
picked='C:\games\Picked NHL 09'
mkdir -p "$C_DRIVE/games/Picked NHL 09"
app_start
wait_main_window
before=$(drv text "$MAIN" "$CESTA_EDIT")
for answer in cancel confirm; do
  drv click "$MAIN" "$FOLDER_BUTTON"
  picker=$(drv wait-window '#32770' '*' "$WAIT_MS" | tr -d '\r\n') || no_picker "before $answer"
  if [ $answer = confirm ]; then
    drv set-text "$picker" id=1152 "$picked"
    drv click "$picker" id=1
  else
    drv click "$picker" id=2
  fi
  drv wait-gone "$picker" "$WAIT_MS" || die "the folder picker stayed after $answer"
  expected=$before
  [ $answer = confirm ] && expected=$picked
  check_eq "field after $answer in the folder picker" "$expected" "$(drv text "$MAIN" "$CESTA_EDIT")"
done

close_app

# A new user's keys after the picker: browse, Cancel in the picker with the mouse, then Enter on
# the keyboard. Windows gives the activation back to the owner by itself; under Wine the program
# must, or the key goes nowhere. Wine leaves that state only now and then (the Win32 tests make it
# every time); this is the whole path, as a person takes it. Enter presses OK, whose folder check
# reports the missing folder.
missing='C:\games\No NHL here'
register_game "$missing\nhl2009.exe"
app_start
wait_main_window
drv click "$MAIN" "$FOLDER_BUTTON"
picker=$(drv wait-window '#32770' '*' "$WAIT_MS" | tr -d '\r\n') || no_picker "for the keyboard"
drv mouse-click "$picker" id=2 || die "the mouse did not reach Cancel in the folder picker"
if ! drv wait-gone "$picker" "$WAIT_MS"; then
  screenshot picker-after-cancel "$picker"
  die "the folder picker stayed after Cancel with the mouse; foreground: $(drv foreground)"
fi
# The picker's window goes before the program has taken the activation back, and Wine passes the
# foreground on through the X server: a moment, as a user's next key comes a moment later.
# The answer: foreground, its class, the active window and the focus of its thread, live or gone.
for _ in $(seq 50); do
  IFS=$'\t' read -r foreground _ active _ focus_state < <(drv foreground | tr -d '\r')
  [ "$foreground" = "$MAIN" ] && [ "$active" = "$MAIN" ] && [ "$focus_state" = live ] && break
  sleep 0.1
done
check_eq "foreground after the picker" "$MAIN" "$foreground"
check_eq "active window after the picker" "$MAIN" "$active"
check_eq "the focus after the picker" live "$focus_state"
drv keyboard enter
message_box Warging OK
check_eq "folder check after Enter" "Directory $missing not exist!" "$BOX_TEXT"
close_app
