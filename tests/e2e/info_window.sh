#!/bin/bash
# The banner opens the package's notes: the text line by line, the window's size and layout,
# the main window locked meanwhile, and an edit that survives closing and reopening.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin info-window

app_start
wait_main_window
drv click "$MAIN" "$BANNER" || die "no banner"
info=$(drv wait-window '*' "$INFO_CAPTION" "$WAIT_MS" | tr -d '\r\n') || die "no information window"
check_eq "main window enabled while the notes are open" false "$(drv is-enabled "$MAIN")"

# Line by line: each paragraph of the view is one line of the expected text.
if ! { drv text "$info" "$INFO_TEXT" && echo; } | sed 's/\r$//' | sed '${/^$/d;}' | diff "$(dirname "$0")/info_window_text.txt" - >&2; then
  fail "the notes differ from info_window_text.txt (diff above: < expected, > shown)"
fi

check_eq "client size at 96 DPI" 1096x536 "$(drv client-size "$info" | tr -d '\r')"
position=$(drv rect "$info" | cut -d ' ' -f 1,2)
check_eq "window position" "$(scaled 256 96) $(scaled 145 96)" "$position"
has_style "$info" . $WS_THICKFRAME || fail "the information window cannot be resized"
has_style "$info" . $WS_MAXIMIZEBOX || fail "the information window has no maximise button"
check_eq "Close caption" '&Close' "$(drv text "$info" "$INFO_CLOSE")"
# Enlarging the window moves and stretches nothing.
for size in "" "1250 700"; do
  [ -n "$size" ] && drv move "$info" $position $size
  check_bounds "RichMemo1${size:+ after resizing}" "$info" "$INFO_TEXT" 96 10 10 1340 582
  check_bounds "BitBtn1${size:+ after resizing}" "$info" "$INFO_CLOSE" 96 600 610 94 38
done

drv type "$info" "$INFO_TEXT" 'Edited by e2e. '
drv click "$info" "$INFO_CLOSE"
drv wait-gone "$info" "$WAIT_MS" || fail "the information window stayed after Close"
check_eq "main window enabled after Close" true "$(drv is-enabled "$MAIN")"

drv click "$MAIN" "$BANNER"
info=$(drv wait-window '*' "$INFO_CAPTION" "$WAIT_MS" | tr -d '\r\n') || die "the information window did not open again"
case $(drv text "$info" "$INFO_TEXT") in
*'Edited by e2e. '*) ;;
*) fail "the edit was lost on reopening" ;;
esac
drv click "$info" "$INFO_CLOSE"
drv wait-gone "$info" "$WAIT_MS" || fail "the information window stayed after Close"
close_app
