#!/bin/bash
# The elevated worker under Wine, through the tests' installers that run as a standard player would
# (InstallZarnikPlayer*) and, but for InstallZarnikPlayer, count every tree as one that only
# administrators can change, which none is under Wine: there the game folder's files come from the
# worker, this program started again through "runas", which ends with the run; elsewhere, and under
# Wine's own way, no worker starts. A declined prompt writes nothing.
. "$(dirname "$0")/lib/e2e.sh"
: "${E2E_PLAYER_CLOSED_APP:?}" "${E2E_PLAYER_DECLINED_APP:?}" "${E2E_PLAYER_APP:?}" "${E2E_ELEVATED_CLOSED_APP:?}" "${E2E_FULL_CLOSED_APP:?}"
e2e_begin worker-way
make_game_folder with-db
register_game "$GAME_FOLDER\\nhl2009.exe"
touch "$GAME_DIR/nhl2009.exe"
mapfile -t payload < <(payload_names)
game_files=() documents_files=()
for name in "${payload[@]}"; do
  case $name in exhibition.*) documents_files+=("$name") ;; *) game_files+=("$name") ;; esac
done

# Installers of the exe's name still running in this test's prefix (another test run on the machine
# may run the same builds in its own).
running() {
  local count=0 pid
  for pid in $(pgrep -f "$(basename "$1")" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && count=$((count + 1))
  done
  echo "$count"
}
clean_install() { rm -f "$GAME_DIR"/*.bat "$GAME_DIR"/*.exe "$GAME_DIR"/*.EXE "$GAME_DIR/db/db.viv" "$DOCUMENTS"/NHL09/*; touch "$GAME_DIR/nhl2009.exe"; }
# silent_run APP LOG [SWITCH...]: a launcher's run, its exit code in EXIT_CODE and its log in LOG_TEXT.
silent_run() {
  local app=$1 log=$2
  shift 2
  rm -f "$C_DRIVE/$log" "$GAME_DIR/standin-tools.log"
  E2E_APP=$app app_start /S "$@" "/D=$GAME_FOLDER" "/LOG=C:\\$log"
  watch_windows_until_exit 60
  LOG_TEXT=$(tr -d '\r' <"$C_DRIVE/$log" 2>/dev/null)
}

# A closed tree: the game folder's files and the script from the worker, which is gone afterwards.
clean_install
silent_run "$E2E_PLAYER_CLOSED_APP" worker.log
check_eq "exit code through the worker" 0 "$EXIT_CODE"
check_installed "${payload[@]}"
for name in "${game_files[@]}"; do
  grep -q "^Elevated: File $name: .*for administrators only: replaced$" <<<"$LOG_TEXT" ||
    fail "$name did not come from the worker"
done
for name in "${documents_files[@]}"; do
  grep -q "^File $name: .* as the installer: replaced$" <<<"$LOG_TEXT" || fail "$name did not come from the player's program"
done
grep -q '^Elevated: Started .*BHimport23.bat with an administrator.s rights, by cmd$' <<<"$LOG_TEXT" ||
  fail "the script was not started by the worker"
# The worker ran the script unattended and streamed its output; the program ended once it had ended.
check_unattended_import "$C_DRIVE/worker.log"
grep -q '^Elevated: Script: ' <<<"$LOG_TEXT" || fail "the script's output did not come from the worker"
sleep 1
check_eq "installers left running after the run" 0 "$(running "$E2E_PLAYER_CLOSED_APP")"

# /CURRENTUSER: no worker is ever started, and the closed tree gets the report, nothing written.
clean_install
silent_run "$E2E_PLAYER_CLOSED_APP" current-user.log /CURRENTUSER
check_eq "exit code of /CURRENTUSER into a closed tree" 7 "$EXIT_CODE"
check_not_installed "${payload[@]}"
grep -q "needs an administrator's rights to write into it, and they were not given (/CURRENTUSER asks the installer never to ask for them)" <<<"$LOG_TEXT" ||
  fail "the /CURRENTUSER report: $(grep '^Failed' <<<"$LOG_TEXT")"
grep -q '^Elevated:' <<<"$LOG_TEXT" && fail "/CURRENTUSER started a worker"

# The same, clicked: the player's window, the worker behind it, then the thanks and the page.
clean_install
E2E_APP=$E2E_PLAYER_CLOSED_APP app_start
wait_main_window
drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box 'Thank you' OK
check_installed "${payload[@]}"
wait_for_file "$URL_LOG" 20 || fail "the page did not open"
check_import_script_ran
close_app

# A folder without the game, typed in the window, where the program does not look for one: the
# worker judges it itself and refuses it, and nothing is written anywhere.
clean_install
rm -f "$GAME_DIR/nhl2009.exe"
E2E_APP=$E2E_PLAYER_CLOSED_APP app_start
wait_main_window
drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box "$APP_TITLE"
case $BOX_TEXT in
*"the installer's elevated part found no game (nhl2009.exe) in it, so it writes nothing there. Nothing was installed.$FAILURE_TAIL") ;;
*) fail "the worker's refusal: $(printf '%q' "$BOX_TEXT")" ;;
esac
message_box "$APP_TITLE" OK
close_app
check_not_installed "${payload[@]}"
sleep 1
check_eq "installers left running after the refusal" 0 "$(running "$E2E_PLAYER_CLOSED_APP")"

# The prompt declined: a closed tree gets the report, with nothing written anywhere.
clean_install
silent_run "$E2E_PLAYER_DECLINED_APP" declined.log
check_eq "exit code of a declined prompt" 7 "$EXIT_CODE"
check_not_installed "${payload[@]}"
grep -q "^Failed: Unable to install into \"$(printf '%s' "$GAME_FOLDER" | sed 's/\\/\\\\/g')\": only administrators can change this folder, so the installer needs an administrator's rights to write into it, and they were not given" <<<"$LOG_TEXT" ||
  fail "the declined prompt's report: $(grep '^Failed' <<<"$LOG_TEXT")"
E2E_APP=$E2E_PLAYER_DECLINED_APP app_start
wait_main_window
drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box "$APP_TITLE"
case $BOX_TEXT in
*"needs an administrator's rights to write into it"*"Nothing was installed.$FAILURE_TAIL") ;;
*) fail "the declined prompt's box: $(printf '%q' "$BOX_TEXT")" ;;
esac
screenshot worker-way-declined "$APP_TITLE"
message_box "$APP_TITLE" OK
close_app
check_not_installed "${documents_files[@]}"

# An open tree, as the player: no worker, every file the player's own.
clean_install
silent_run "$E2E_PLAYER_APP" open.log
check_eq "exit code into an open tree" 0 "$EXIT_CODE"
check_installed "${payload[@]}"
grep -q '^Elevated:' <<<"$LOG_TEXT" && fail "a worker took part in an open tree"
check_unattended_import "$C_DRIVE/open.log"

# Started as administrator above the player's own token into a closed tree: stopped before the first
# write, as the player's Documents are not an administrator's to write.
clean_install
silent_run "$E2E_ELEVATED_CLOSED_APP" elevated.log
check_eq "exit code elevated into a closed tree" 7 "$EXIT_CODE"
check_not_installed "${payload[@]}"
grep -q '^Elevated:' <<<"$LOG_TEXT" && fail "an elevated installer started a worker"
tail -n 1 <<<"$LOG_TEXT" | grep -q "runs with an administrator's rights, which must not write the add-ons' files in your Documents folder.*Nothing was installed\.$" ||
  fail "the elevated run's log lacks its reason: $(tail -n 1 <<<"$LOG_TEXT")"

# An administrator's with UAC off, whose own rights those are, into a closed tree: no worker, every
# file in the one process, the game folder's for administrators.
clean_install
silent_run "$E2E_FULL_CLOSED_APP" full.log
check_eq "exit code with UAC off into a closed tree" 0 "$EXIT_CODE"
check_installed "${payload[@]}"
grep -q '^Elevated:' <<<"$LOG_TEXT" && fail "an installer with UAC off started a worker"
grep -q "^File db.viv: .*for administrators only: replaced$" <<<"$LOG_TEXT" || fail "db.viv not made for administrators"
check_unattended_import "$C_DRIVE/full.log"
