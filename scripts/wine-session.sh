# Sourced by the scripts that run Windows programs: a virtual display when there is none, a
# fresh prefix copied from a cached template, and a wineserver kept alive across programs.
# Call wine_session_end when done.
WINE_ROOT=${WINE_ROOT:-$PWD/build/wine}
W=$PWD/scripts/wine64
WS=/usr/lib/wine/wineserver
export WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all,err+winediag}"
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# The template's own HOME keeps Wine from writing into the user's.
export HOME="$WINE_ROOT/home"
mkdir -p "$WINE_ROOT" "$HOME"

# A virtual display of the session's own: Xvfb picks a free display number itself and names it
# once it takes clients, so that sessions started at the same moment never share one (the first
# to end would take the other's display with it).
wine_display_start() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  display=$(head -n 1 "$display_file")
  rm -f "$display_file"
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

wine_session_start() {
  prefix_name=$1
  if [ ! -f "$WINE_ROOT/template/system.reg" ]; then
    echo "Making the Wine prefix template (once)..."
    scripts/make-wine-prefix.sh "$WINE_ROOT/template"
  fi
  export WINE_TEMPLATE_PREFIX="$WINE_ROOT/template"
  export WINEPREFIX="$WINE_ROOT/$prefix_name"
  rm -rf "$WINEPREFIX"
  cp -a "$WINE_TEMPLATE_PREFIX" "$WINEPREFIX"
  # Where cmake/wine-run.sh notes a test program whose Wine process ended before it ran.
  export WINE_START_FAILURE_LOG="$WINE_ROOT/$prefix_name-start-failures.log"
  rm -f "$WINE_START_FAILURE_LOG"
  XVFB_PID=""
  [ -n "${DISPLAY:-}" ] || wine_display_start || return 1
  "$WS" -p
  # The first process starts Wine's helpers, which must not inherit a test's output pipe.
  "$W" cmd /c exit </dev/null >/dev/null 2>&1
}

wine_session_end() {
  if [ -s "${WINE_START_FAILURE_LOG:-}" ]; then
    echo "Wine processes that ended before their test program ran (each was tried once more):" >&2
    cat "$WINE_START_FAILURE_LOG" >&2
  fi
  [ -n "${WINEPREFIX:-}" ] && "$WS" -k 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && rm -rf "$WINEPREFIX"
}
