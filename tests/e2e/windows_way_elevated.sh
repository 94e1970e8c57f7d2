#!/bin/bash
# The installer built to take Windows' way (the tests' InstallZarnikWindowsWay) in a plain prefix, as
# a player's Wine is. Wine's own token is elevated with a linked one, as that of an installer started
# "as administrator" on Windows: an administrator's rights above the player's, and Wine's game tree is one
# that others can change, so the run stops before the first write and asks to start the installer
# normally. The shipped installer tells Wine and installs (happy_path.sh).
. "$(dirname "$0")/lib/e2e.sh"
: "${E2E_WINDOWS_WAY_APP:?}"
e2e_begin windows-way-elevated
make_game_folder with-db
register_game "$GAME_FOLDER\\nhl2009.exe"

E2E_APP=$E2E_WINDOWS_WAY_APP app_start
wait_main_window
drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box "$APP_TITLE"
case $BOX_TEXT in
"Unable to install into \"$GAME_FOLDER\": users other than administrators can change this folder, and the installer runs with an administrator's rights"*"Please start the installer normally, not as administrator. Nothing was installed.$FAILURE_TAIL") ;;
*) fail "report of an elevated installer in an open tree: $(printf '%q' "$BOX_TEXT")" ;;
esac
screenshot windows-way-elevated "$APP_TITLE"
mapfile -t payload < <(payload_names)
check_not_installed "${payload[@]}"
message_box "$APP_TITLE" OK
no_window 'Thank you' 2 || fail "a thank-you box after the report"
[ -e "$URL_LOG" ] && fail "the web page opened after the report"
close_app

# A launcher's silent run: exit code 7, nothing written, and the log where the line says, with the
# reason last.
E2E_APP=$E2E_WINDOWS_WAY_APP app_start /S '/LOG=C:\elevated.log'
watch_windows_until_exit 60
check_eq "exit code of /S elevated in an open tree" 7 "$EXIT_CODE"
check_not_installed "${payload[@]}"
tr -d '\r' <"$C_DRIVE/elevated.log" | tail -n 1 | grep -q 'with exit code 7, stopped before the first file was put in place: Unable to install into .*Nothing was installed\.$' ||
  fail "the log lacks the exit code and its reason"

# A line that cannot be followed, which cmd would run if its log were a batch file it named: no file at
# that path, and the log under the default name, naming the path it refused.
default_logs() { find "$C_DRIVE/users" -name 'InstallZarnik *.log' 2>/dev/null | sort; }
before=$(default_logs)
E2E_APP=$E2E_WINDOWS_WAY_APP app_start /S '/LOG=C:\z.bat' '&echo' 'PWNED>C:\pwned.txt'
watch_windows_until_exit 60
check_eq "exit code of a refused line" 1 "$EXIT_CODE"
[ -e "$C_DRIVE/z.bat" ] && fail "a refused line's log was written at C:\\z.bat"
written=$(comm -13 <(echo "$before") <(default_logs))
[ -n "$written" ] || fail "a refused line left no log at the default place"
[ -z "$written" ] || tr -d '\r' <"$written" | grep -qF 'refused, as the line cannot be followed: C:\z.bat' ||
  fail "the refused line's log does not name the path it refused"
