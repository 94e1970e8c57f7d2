#!/bin/bash
# The main window as the user sees it at 96 and at 120 DPI: its size, caption, frame, and
# every control at its design place; the two design-time settings stay hidden.
. "$(dirname "$0")/lib/e2e.sh"
e2e_begin window-geometry

for dpi in 96 120; do
  set_dpi "$dpi"
  app_start
  wait_main_window
  check_eq "client size at $dpi DPI" "$(scaled 749 "$dpi")x$(scaled 294 "$dpi")" "$(drv client-size "$MAIN" | tr -d '\r')"
  check_eq "caption" "$MAIN_CAPTION" "$(drv text "$MAIN")"
  has_style "$MAIN" . $WS_THICKFRAME && fail "the main window can be resized"
  has_style "$MAIN" . $WS_MAXIMIZEBOX && fail "the main window has a maximise button"
  has_style "$MAIN" . $WS_MINIMIZEBOX || fail "the main window has no minimise button"
  has_style "$MAIN" . $WS_SYSMENU || fail "the main window has no system menu"

  check_bounds Image1 "$MAIN" "$IMAGE" "$dpi" 20 20 125 125
  check_bounds BCButton1 "$MAIN" "$BANNER" "$dpi" 160 20 529 125
  check_bounds Label1 "$MAIN" "$DIR_LABEL" "$dpi" 70 179 23 20
  check_bounds CestaEdit "$MAIN" "$CESTA_EDIT" "$dpi" 110 170 540 28
  check_bounds SpeedButton1 "$MAIN" "$FOLDER_BUTTON" "$dpi" 660 170 29 28
  check_bounds BitBtn1 "$MAIN" "$OK_BUTTON" "$dpi" 110 230 94 38
  check_bounds BitBtn2 "$MAIN" "$CLOSE_BUTTON" "$dpi" 556 230 94 38
  check_bounds FilesList "$MAIN" "$FILES_LIST" "$dpi" 360 190 125 100
  check_bounds StartEdit "$MAIN" "$START_EDIT" "$dpi" 250 240 290 28

  if [ "$dpi" = 96 ]; then
    check_eq "banner caption" 'About Zarnik Addons' "$(drv text "$MAIN" "$BANNER")"
    banner_class=$(drv controls "$MAIN" | awk -F '\t' '$2 == "id=102" { print $3 }')
    case $banner_class in
    Button | Static | "") fail "the banner is no control of its own (class \"$banner_class\")" ;;
    esac
    check_eq "label caption" 'Dir:' "$(drv text "$MAIN" "$DIR_LABEL")"
    check_eq "OK button caption" 'OK' "$(drv text "$MAIN" "$OK_BUTTON" | tr -d '&')"
    check_eq "Close button caption" '&Close' "$(drv text "$MAIN" "$CLOSE_BUTTON")"
    check_eq "launch target" 'BHimport23.bat' "$(drv text "$MAIN" "$START_EDIT")"
    check_eq "catalogue" "$(payload_names)" "$(drv items "$MAIN" "$FILES_LIST" | tr -d '\r')"
    for control in "$FILES_LIST" "$START_EDIT"; do
      check_eq "$control shown" false "$(drv is-visible "$MAIN" "$control")"
    done
    for control in "$IMAGE" "$BANNER" "$DIR_LABEL" "$CESTA_EDIT" "$FOLDER_BUTTON" "$OK_BUTTON" "$CLOSE_BUTTON"; do
      check_eq "$control shown" true "$(drv is-visible "$MAIN" "$control")"
    done
  fi
  close_app
done
