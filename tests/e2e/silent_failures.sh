#!/bin/bash
# What a launcher learns when a silent install cannot be done, from the exit code and the log, with no
# box shown: a folder without the game (2, nothing written), a game folder without db (4, the files
# before db.viv replaced and none after it). /? shows the switches in a box; /SILENT shows the window
# taking no input while it installs.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin silent-failures
make_game_folder
mapfile -t payload < <(payload_names)

# log_has LOG TEXT: a line of the log holds the text.
log_has() {
  tr -d '\r' <"$1" | grep -qF -- "$2" || fail "$(basename "$1") lacks: $2"
}

app_start /S '/LOG=C:\no-game.log' "/D=${GAME_FOLDER% *}" "${GAME_FOLDER##* }"
watch_windows_until_exit 60
check_eq "exit code for a folder without nhl2009.exe" 2 "$EXIT_CODE"
check_not_installed "${payload[@]}"
log_has "$C_DRIVE/no-game.log" "Warging: Directory $GAME_FOLDER does not hold the game (nhl2009.exe). Nothing was installed."
log_has "$C_DRIVE/no-game.log" "with exit code 2"

touch "$GAME_DIR/nhl2009.exe"
app_start /S '/LOG=C:\no-db.log' "/D=${GAME_FOLDER% *}" "${GAME_FOLDER##* }"
watch_windows_until_exit 60
check_eq "exit code for a game folder without db" 4 "$EXIT_CODE"
shown=$(printf '%s\n' "$SEEN_WINDOWS" | grep -xF -e "$MAIN_CAPTION" -e "$APP_TITLE" || true)
check_eq "boxes or windows shown by the failed /S run" "" "$shown"
check_installed addon_installer23.bat BHimport23.bat
check_not_installed db.viv exhibition.exh exhibition.exha.tdb genbhnhl.exe gfxpak.exe IMPBIG.EXE
log_has "$C_DRIVE/no-db.log" "Failed: Unable to create file \"$GAME_FOLDER\\db\\db.viv\""
log_has "$C_DRIVE/no-db.log" "File BHimport23.bat: "
for name in db.viv genbhnhl.exe IMPBIG.EXE; do
  tr -d '\r' <"$C_DRIVE/no-db.log" | grep -F "File $name: " | grep -q ': not written$' ||
    fail "the log does not say $name was not written"
done
cp "$C_DRIVE/no-db.log" "$E2E_SHOTS/silent-failure.log"

app_start /?
message_box "$APP_TITLE"
screenshot switches-box "$APP_TITLE"
case $BOX_TEXT in *'/VERYSILENT'*'/DIR='*'/LOG='*) ;; *) fail "the /? box does not list the switches: $BOX_TEXT" ;; esac
message_box "$APP_TITLE" OK
check_eq "exit code after /?" 0 "$(app_exit_code 20)"

mkdir -p "$GAME_DIR/db"
app_start /SILENT "/D=${GAME_FOLDER% *}" "${GAME_FOLDER##* }"
watch_windows_until_exit 60
check_eq "exit code of /SILENT" 0 "$EXIT_CODE"
grep -qxF "$MAIN_CAPTION" <<<"$SEEN_WINDOWS" || fail "the /SILENT run showed no window"
grep -qxF "$MAIN_CAPTION" <<<"$SEEN_ENABLED" && fail "the /SILENT window took input"
check_installed "${payload[@]}"
check_import_script_ran
