# Sourced by the scripts that run Windows programs: a virtual display when there is none, a
# fresh prefix copied from a cached template, and a wineserver kept alive across programs.
# Call wine_session_end when done.
WINE_ROOT=${WINE_ROOT:-$PWD/build/wine}
W=/usr/lib/wine/wine64
WS=/usr/lib/wine/wineserver
export WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all,err+winediag}"
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# The template's own HOME keeps Wine from writing into the user's.
export HOME="$WINE_ROOT/home"
mkdir -p "$WINE_ROOT" "$HOME"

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
  if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 130); do
      [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      sleep 1
      break
    done
  fi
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
