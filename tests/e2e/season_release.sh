#!/bin/bash
# A season's release built from its folder alone (tests/release/fixture, built and signed by
# tests/release/release_build.sh): the signed installer shows the folder's caption and notes, installs
# its scripts (the LF one with CRLF line ends), starts its import script and opens its web page.
. "$(dirname "$0")/lib/e2e.sh"
fixture=$(dirname "$0")/../release/fixture
MAIN_CAPTION='ZARNIK ROSTER 2025–2026 - 1.2.0 "Final"; (01.10.2025)'
e2e_begin season-release
make_game_folder with-db
register_game "$GAME_FOLDER\\nhl2009.exe"

app_start
wait_main_window
check_eq "caption" "$MAIN_CAPTION" "$(drv text "$MAIN")"
screenshot season-main-window "$MAIN"

drv click "$MAIN" "$BANNER" || die "no banner"
info=$(drv wait-window '*' "$INFO_CAPTION" "$WAIT_MS" | tr -d '\r\n') || die "no information window"
check_eq "notes" "$(printf 'ZARNIK ROSTER 2025-2026\nFIXTURE NOTES FOR THE 2025-2026 SEASON\nPříliš žluťoučký kůň')" \
  "$(drv text "$info" "$INFO_TEXT" | sed 's/\r$//' | sed '/^$/d')"
drv click "$info" "$INFO_CLOSE"
drv wait-gone "$info" "$WAIT_MS" || fail "the information window stayed after Close"

drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box 'Thank you' OK
mapfile -t payload < <(payload_names)
check_installed "${payload[@]}"
cmp -s "$fixture/addon_installer23.bat" "$(installed_path addon_installer23.bat)" ||
  fail "the installed addon_installer23.bat is not the release folder's"
sed 's/$/\r/' "$fixture/BHimport23.bat" | cmp -s - "$(installed_path BHimport23.bat)" ||
  fail "the installed BHimport23.bat is not the release folder's with CRLF line ends"

wait_for_file "$URL_LOG" 20 || fail "no web page opened"
check_eq "web page" "https://$E2E_WEB_HOST/ZarnikAddons" "$(cat "$URL_LOG" 2>/dev/null)"
# The release folder's import script ends by itself, leaving its mark.
wait_for_file "$GAME_DIR/fixture-import.log" 20 || fail "the release folder's import script did not run"
check_eq "the import script's mark" "fixture import ran in $GAME_FOLDER" \
  "$(tr -d '\r' <"$GAME_DIR/fixture-import.log" 2>/dev/null)"
close_app
