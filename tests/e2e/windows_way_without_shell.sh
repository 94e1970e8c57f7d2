#!/bin/bash
# The installer built to take Windows' way (the tests' InstallZarnikWindowsWay) in a plain prefix, as
# a player's Wine is. Without a shell window there is no desktop user to act for, so the run stops
# before the first write, with a report that also tells a player under Wine what to do. The shipped
# installer tells Wine and installs (happy_path.sh): this is what every player would meet if it did not.
. "$(dirname "$0")/lib/e2e.sh"
: "${E2E_WINDOWS_WAY_APP:?}"
e2e_begin windows-way-without-shell
make_game_folder with-db
register_game "$GAME_FOLDER\\nhl2009.exe"

E2E_APP=$E2E_WINDOWS_WAY_APP app_start
wait_main_window
drv click "$MAIN" "$OK_BUTTON" || die "no OK button"
message_box "$APP_TITLE"
case $BOX_TEXT in
"Unable to find the user signed in to Windows, whose Documents folder the add-ons go to. "*"Under Wine or CrossOver, "*"(HideWineExports) and start the installer again.$FAILURE_TAIL") ;;
*) fail "report without a desktop user: $(printf '%q' "$BOX_TEXT")" ;;
esac
screenshot windows-way-without-shell "$APP_TITLE"
mapfile -t payload < <(payload_names)
check_not_installed "${payload[@]}"
message_box "$APP_TITLE" OK
no_window 'Thank you' 2 || fail "a thank-you box after the report"
[ -e "$URL_LOG" ] && fail "the web page opened after the report"
close_app
