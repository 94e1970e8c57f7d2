#!/bin/bash
# What the user sees when the install cannot go through: a game folder without its db folder,
# a missing or empty folder, and Abort in the failure report.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin install-failures
make_game_folder
register_game "$GAME_FOLDER\\nhl2009.exe"

app_start
wait_main_window

# No db folder: the two scripts are written, db.viv fails, nothing after it happens.
drv click "$MAIN" "$OK_BUTTON"
message_box "$APP_TITLE"
case $BOX_TEXT in
"Unable to create file \"$GAME_FOLDER\\db\\db.viv\": "*"$FAILURE_TAIL") ;;
*) fail "failure report text: $(printf '%q' "$BOX_TEXT")" ;;
esac
check_eq "failure report icon" error "$BOX_ICON"
check_eq "failure report buttons" OK,Abort "$BOX_BUTTONS"
check_installed addon_installer23.bat BHimport23.bat
check_not_installed genbhnhl.exe gfxpak.exe IMPBIG.EXE exhibition.exh exhibition.exha.tdb
message_box "$APP_TITLE" OK
no_window 'Thank you' 2 || fail "a thank-you box after a failed install"
[ -e "$URL_LOG" ] && fail "the web page opened after a failed install"
[ -e "$GAME_DIR/standin-tools.log" ] && fail "the import script ran after a failed install"
check_eq "main window after OK in the failure report" true "$(drv is-enabled "$MAIN")"

# With the db folder but no Documents\NHL09: files 1 to 3 are written, exhibition.exh fails. The
# Documents folder ends in "\", so its path carries a doubled separator.
mkdir "$GAME_DIR/db"
rmdir "$DOCUMENTS/NHL09"
documents_folder="C:\\users\\$(basename "$(dirname "$DOCUMENTS")")\\Documents"
drv click "$MAIN" "$OK_BUTTON"
message_box "$APP_TITLE" OK
case $BOX_TEXT in
"Unable to create file \"$documents_folder\\\NHL09\exhibition.exh\": "*"$FAILURE_TAIL") ;;
*) fail "failure report text without Documents\NHL09: $(printf '%q' "$BOX_TEXT")" ;;
esac
check_installed addon_installer23.bat BHimport23.bat db.viv
check_not_installed genbhnhl.exe gfxpak.exe IMPBIG.EXE
no_window 'Thank you' 1 || fail "a thank-you box after a failed install"

# A folder that does not exist, entered with Enter in the field (OK is the default button); then none at all.
for folder in 'C:\games\NHL 10' ''; do
  drv set-text "$MAIN" "$CESTA_EDIT" "$folder"
  drv key "$MAIN" "$CESTA_EDIT" enter
  message_box Warging OK
  check_eq "warning for \"$folder\"" "Directory $folder not exist!" "$BOX_TEXT"
  check_eq "warning icon" warning "$BOX_ICON"
  check_eq "warning buttons" OK "$BOX_BUTTONS"
done

# Abort in the failure report ends the program at once, with exit code 0.
drv set-text "$MAIN" "$CESTA_EDIT" "$GAME_FOLDER"
drv click "$MAIN" "$OK_BUTTON"
message_box "$APP_TITLE" Abort
check_eq "exit code after Abort" 0 "$(app_exit_code 20)"
