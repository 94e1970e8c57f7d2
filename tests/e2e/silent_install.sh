#!/bin/bash
# A launcher installs the package without a click. /S with NSIS's /D= (last, unquoted, its space
# kept): no window of the installer's shows at any time, the exit code is 0, the eight files arrive
# byte for byte, the import script runs, no page opens, and the log names every file with its digest.
# Then /VERYSILENT with Inno's /DIR= and a folder of spaces and accented letters, and a log that
# cannot be written, which does not stop the install. The game is not registered: the folders come
# from the command line alone.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin silent-install
make_game_folder with-db
touch "$GAME_DIR/nhl2009.exe"
mapfile -t payload < <(payload_names)

# Wine joins the arguments with spaces, as a launcher's command line has them.
app_start /S '/LOG=C:\zarnik.log' "/D=${GAME_FOLDER% *}" "${GAME_FOLDER##* }"
watch_windows_until_exit 60
check_eq "exit code of /S" 0 "$EXIT_CODE"
shown=$(printf '%s\n' "$SEEN_WINDOWS" | grep -xF -e "$MAIN_CAPTION" -e "$APP_TITLE" -e 'Thank you' -e Warging |
  sort -u || true)
check_eq "the installer's windows shown during /S" "" "$shown"
check_installed "${payload[@]}"
check_import_script_ran
[ -e "$URL_LOG" ] && fail "a silent install opened the web page"

log=$C_DRIVE/zarnik.log
[ -f "$log" ] || die "no log at C:\\zarnik.log"
check_eq "the log's first bytes (UTF-8 byte order mark)" efbbbf "$(head -c 3 "$log" | od -An -tx1 | tr -d ' \n')"
check_eq "the log's line ends" "$(wc -l <"$log")" "$(grep -c $'\r$' "$log")"
for name in "${payload[@]}"; do
  digest=$(sha256sum "$(payload_path "$name")" | cut -d ' ' -f 1)
  size=$(stat -c %s "$(payload_path "$name")")
  grep -qF "File $name: $size bytes, SHA-256 $digest, to " "$log" || fail "the log has no line for $name"
  grep -F "File $name: " "$log" | tr -d '\r' | grep -q ': replaced$' || fail "the log does not say $name was replaced"
done
grep -qF "The game folder, from the command line: $GAME_FOLDER" "$log" || fail "the log does not name the folder"
grep -qF 'Started C:\games\NHL 09\BHimport23.bat' "$log" || fail "the log does not tell the script's start"
grep -q 'with exit code 0$' <(tr -d '\r' <"$log") || fail "the log does not end with the exit code"
cp "$log" "$E2E_SHOTS/silent-install.log"

# Inno's form: Wine quotes the argument, as it has spaces; the folder's accents reach the file
# functions unchanged.
accented='C:\Spiele\NHL 09 Été'
accented_dir=$C_DRIVE/Spiele/'NHL 09 Été'
mkdir -p "$accented_dir/db"
touch "$accented_dir/nhl2009.exe"
GAME_DIR=$accented_dir GAME_FOLDER=$accented
rm -rf "$DOCUMENTS/NHL09"/*
export LC_ALL=C.UTF-8 # the accents as UTF-8 from here to Wine
app_start /VERYSILENT "/DIR=$accented" '/LOG=C:\no such folder\zarnik.log'
watch_windows_until_exit 60
check_eq "exit code of /VERYSILENT with a log that cannot be written" 0 "$EXIT_CODE"
check_installed "${payload[@]}"
check_import_script_ran
