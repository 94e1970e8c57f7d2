#!/bin/bash
# A player with the game registered presses OK: the eight package files arrive byte for byte, the
# import script runs in the game folder, the "Thank you" box comes, then the add-ons web page. The
# prefix is plain, as a player's Wine is: nothing stands in for the desktop's shell window.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin happy-path
make_game_folder with-db
register_game "$GAME_FOLDER\\nhl2009.exe"

app_start
wait_main_window
check_eq "game folder field" "$GAME_FOLDER" "$(drv text "$MAIN" "$CESTA_EDIT")"
screenshot main-window "$MAIN"

drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box 'Thank you'
check_eq "thank-you text" 'Thanks for Addons install - Zarnik Addons' "$BOX_TEXT"
check_eq "thank-you icon" warning "$BOX_ICON"
check_eq "thank-you buttons" OK "$BOX_BUTTONS"
screenshot thank-you-box 'Thank you'
# The box comes after the files and the script's start.
mapfile -t payload < <(payload_names)
check_installed "${payload[@]}"
[ -e "$URL_LOG" ] && fail "the web page opened before the thank-you box was answered"
message_box 'Thank you' OK

wait_for_file "$URL_LOG" 20 || fail "no web page opened"
check_eq "web page" "https://$E2E_WEB_HOST/ZarnikAddons" "$(cat "$URL_LOG" 2>/dev/null)"
check_eq "main window after the install" true "$(drv is-visible "$MAIN")"

check_import_script_ran

drv click "$MAIN" "$BANNER" || die "no banner"
info=$(drv wait-window '*' "$INFO_CAPTION" "$WAIT_MS" | tr -d '\r\n') || die "no information window"
# Its design place runs off the virtual screen's right edge.
drv move "$info" 0 0
screenshot information-window "$info"
drv click "$info" "$INFO_CLOSE"
drv wait-gone "$info" "$WAIT_MS" || fail "the information window stayed after Close"

# Long after the page opened: still once.
check_eq "web pages opened by the end" "https://$E2E_WEB_HOST/ZarnikAddons" "$(cat "$URL_LOG" 2>/dev/null)"
close_app
