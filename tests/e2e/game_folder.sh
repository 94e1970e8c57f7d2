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

# A new user's keys after the picker. Windows gives the activation back to the owner by itself;
# under Wine the program must, or a key goes nowhere: while the picker is torn down, Wine gives the
# activation to a hidden pane of it (the Win32 tests make that state every time). This is the
# whole path, as a person takes it, and with a person's pace: Enter presses OK, whose folder check
# reports the missing folder.
missing='C:\games\No NHL here'
register_game "$missing\nhl2009.exe"
app_start
wait_main_window

# open_picker WHAT: browse; PICKER is then the folder picker.
open_picker() {
  drv click "$MAIN" "$FOLDER_BUTTON"
  PICKER=$(drv wait-window '#32770' '*' "$WAIT_MS" | tr -d '\r\n') || no_picker "$1"
}

# Cancel with the mouse, then where the keyboard goes: the driver samples the foreground, the
# active window and the focus at once and every 50 ms for 1 s from the moment the picker's window
# went. The soonest a person's next key comes is about 100 ms later: by then the main window has
# the keyboard, and keeps it, and no window but the picker had it before. Several times, as the
# state Wine leaves varies from run to run.
samples_allowed=3 # at 0, 50 and 100 ms
delays=()
for run in $(seq 10); do
  open_picker "for the keyboard, run $run"
  drv mouse-click "$PICKER" id=2 || die "the mouse did not reach Cancel in the folder picker"
  if ! timeline=$(drv keyboard-after-gone "$PICKER" "$WAIT_MS" 1000 50 | tr -d '\r'); then
    screenshot picker-after-cancel "$PICKER"
    die "the folder picker stayed after Cancel with the mouse; foreground: $(drv foreground)"
  fi
  # The first sample from which the main window is in the foreground, active, and its thread's
  # focus is live: its number from 0 and its time in ms, or "never"; then how many samples found
  # a third window in the foreground.
  read -r first ms elsewhere < <(printf '%s\n' "$timeline" | awk -F '\t' -v main="$MAIN" -v picker="$PICKER" '
    { time[NR] = $1; if (!($2 == main && $4 == main && $6 == "live")) wrong = NR }
    $2 != main && $2 != picker { elsewhere++ }
    END { if (wrong == NR) print "never - " elsewhere + 0; else print wrong + 0, time[wrong + 1], elsewhere + 0 }')
  if [ "$first" = never ] || [ "$first" -ge "$samples_allowed" ] || [ "$elsewhere" -gt 0 ]; then
    fail "run $run: the keyboard was not back with the main window 100 ms after Cancel, or went elsewhere"
    printf '  ms since the picker went, foreground, class, active, focus:\n%s\n' "$timeline" >&2
  else
    delays+=("$ms")
  fi
done
echo "the first sample with the keyboard back after Cancel, ms after the picker went: ${delays[*]}"
drv keyboard enter
message_box Warging OK
check_eq "folder check after Cancel with the mouse, then Enter" "Directory $missing not exist!" "$BOX_TEXT"

# Esc in the picker and Enter 200 ms later, as a quick hand types them.
open_picker "for Esc"
drv keyboard escape 200 enter
message_box Warging OK
check_eq "folder check after Esc, then Enter" "Directory $missing not exist!" "$BOX_TEXT"
close_app
