#!/bin/bash
# Windows' way under Wine (the tests' InstallZarnikWindowsWay), with the driver standing in for the
# desktop's shell window that Wine lacks. Wine cannot show the game's tree as only administrators'
# own, so its files go as the shell's user, after the checks before the first write; the script
# starts through the desktop's shell, and so does the page. Known to differ under Wine: its window
# station names no logon SID and its tokens are all elevated, so the shell's token is never taken
# there, and the run stops before the first write with the report a player without a desktop would
# meet; the seam tests show the rest.
. "$(dirname "$0")/lib/e2e.sh"
: "${E2E_WINDOWS_WAY_APP:?}"
e2e_begin windows-way-stand-in-shell
drv stand-in-shell || die "the driver could not stand in for the shell"
make_game_folder with-db
register_game "$GAME_FOLDER\\nhl2009.exe"

E2E_APP=$E2E_WINDOWS_WAY_APP app_start
wait_main_window
drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
outcome=none
for _ in $(seq 300); do
  case $(drv windows) in
  *$'\t'"Thank you"*) outcome=thanks ;;
  *$'\t'"$APP_TITLE"*) outcome=report ;;
  *) sleep 0.1 && continue ;;
  esac
  break
done
if [ "$outcome" = report ]; then
  message_box "$APP_TITLE" OK
  case $BOX_TEXT in
  "Unable to find the user signed in to Windows, "*) echo "known to differ under Wine: no desktop user from the shell" ;;
  *) fail "report: $(printf '%q' "$BOX_TEXT")" ;;
  esac
  mapfile -t payload < <(payload_names)
  check_not_installed "${payload[@]}"
  close_app
  exit
fi
message_box 'Thank you'
check_eq "thank-you text" 'Thanks for Addons install - Zarnik Addons' "$BOX_TEXT"
mapfile -t payload < <(payload_names)
check_installed "${payload[@]}"
message_box 'Thank you' OK
wait_for_file "$URL_LOG" 20 || fail "no web page opened"
check_eq "web page" "https://$E2E_WEB_HOST/ZarnikAddons" "$(cat "$URL_LOG" 2>/dev/null)"
check_import_script_ran
close_app
