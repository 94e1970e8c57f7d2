#!/bin/bash
# demo_check.sh SOURCE_DIR WORK_DIR STANDIN_DIR DRIVER CMAKE_ARGS...
# "Before shipping" as a package maker does it: a release with a caption and an import script of its
# own, built and signed, then checked by scripts/demo.sh given its exe, in a shell without
# SOURCE_DATE_EPOCH. The exe keeps its bytes; nothing is built, signed or installed; the demo finds
# the release's caption, launch target and script console, lists only screenshots of shown windows,
# and shows the files in the game folder and in Documents\NHL09. Then the same release with a
# script that ends by itself: its console closes before the capture, and no screenshot is listed
# for it.
set -euo pipefail
source_dir=$1 work_dir=$2 standin_dir=$3 driver=$4
shift 4
cmake_args=("$@")
release=$work_dir/release build=$work_dir/build keys=$work_dir/keys stubs=$work_dir/stubs
exe=$build/app/InstallZarnik.exe
caption='Zarnik Roster 2026-27 – 0.1.0 (15.12.2026)'
console_title='Zarnik import 2026-27'
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The build folder stays between runs, so that a rerun rebuilds only what changed.
rm -rf "$release" "$keys" "$stubs" "$work_dir"/*.log "$work_dir"/shots-*
mkdir -p "$release" "$keys" "$stubs"
for name in db.viv exhibition.exh exhibition.exha.tdb genbhnhl.exe gfxpak.exe IMPBIG.EXE; do
  cp "$standin_dir/$name" "$release/"
done
printf 'caption = %s\n' "$caption" >"$release/package.ini"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/signer.key" -out "$keys/signer.pem" -days 2 \
  -subj "/CN=InstallZarnik demo check" -addext extendedKeyUsage=codeSigning >/dev/null 2>&1
epoch=$(date -d "$(openssl x509 -noout -startdate -in "$keys/signer.pem" | cut -d= -f2)" +%s)

# What the demo must not run when it is given an exe: each call is noted and fails.
for tool in apt-get dpkg dpkg-query cmake ninja osslsigncode x86_64-w64-mingw32-g++ x86_64-w64-mingw32-windres; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$stubs/calls.log" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done

# build_release NAME SCRIPT_LINES...: the release built and signed with that BHimport23.bat (CRLF).
build_release() {
  local name=$1
  shift
  printf '%s\r\n' "$@" >"$release/BHimport23.bat"
  if ! { SOURCE_DATE_EPOCH=$epoch cmake -S "$source_dir" -B "$build" "${cmake_args[@]}" -DPAYLOAD_DIR="$release" \
    "-DSIGN_CERT=$keys/signer.pem" "-DSIGN_KEY=$keys/signer.key" &&
    cmake --build "$build" --target InstallZarnik; } >"$work_dir/build-$name.log" 2>&1; then
    tail -n 40 "$work_dir/build-$name.log" >&2
    echo "FAIL: building the release ($name)" >&2
    exit 1
  fi
}

# demo NAME: the demo given the exe, as from a package maker's shell; its output in demo-NAME.log.
demo() {
  local log=$work_dir/demo-$1.log before after
  before=$(sha256sum <"$exe")
  if ! env -u DISPLAY -u SOURCE_DATE_EPOCH PATH="$stubs:$PATH" DEMO_DRIVER="$driver" \
    DEMO_SHOTS="$work_dir/shots-$1" "$source_dir/scripts/demo.sh" "$exe" >"$log" 2>&1; then
    cat "$log" >&2
    fail "$1: the demo failed"
  fi
  after=$(sha256sum <"$exe")
  [ "$before" = "$after" ] || fail "$1: the exe changed while the demo ran it"
  [ ! -s "$stubs/calls.log" ] || fail "$1: the demo built, signed or installed: $(cat "$stubs/calls.log")"
}

# expect NAME LINE...: each line in the demo's output, whole.
expect() {
  local name=$1
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$work_dir/demo-$name.log" || fail "$name: the demo's output lacks: $line"
  done
}

# screenshots NAME PICTURE...: exactly these pictures, each listed and of a window, not of the bare
# desktop (one colour).
screenshots() {
  local name=$1 shots=$work_dir/shots-$1 listed
  shift
  listed=$(grep -o "$shots/[a-z-]*\.png" "$work_dir/demo-$name.log" | sort | tr '\n' ' ')
  local expected
  expected=$(printf "$shots/%s.png\n" "$@" | sort | tr '\n' ' ')
  [ "$listed" = "$expected" ] || fail "$name: screenshots listed: $listed; expected: $expected"
  for picture in "$@"; do
    [ -f "$shots/$picture.png" ] || continue
    [ "$(identify -format '%k' "$shots/$picture.png")" -gt 1 ] || fail "$name: $picture.png is one colour"
  done
}

build_release pausing '@echo off' "title $console_title" 'echo Importing the 2026-27 roster into %CD%' \
  'echo imported> import-2026-27.log' 'pause'
demo pausing
expect pausing "Main window: \"$caption\"" "Launch target: BHimport23.bat" \
  '  into the game folder C:\Games\NHL 09:' "    BHimport23.bat	$(wc -c <"$release/BHimport23.bat") bytes" \
  "    db/db.viv	$(wc -c <"$release/db.viv") bytes" "    import-2026-27.log	10 bytes" \
  'Web page opened: https://example.org/ZarnikAddons'
# The console's class is the system's own (WineConsoleClass under Wine, ConsoleWindowClass on Windows).
grep -qE "^Import script's console: \"$console_title\" \(class [A-Za-z]*Console[A-Za-z]*\)\$" \
  "$work_dir/demo-pausing.log" || fail "pausing: the demo did not find the console titled \"$console_title\""
documents=$(sed -n '/^  into Documents\\NHL09 of /,/^[^ ]/p' "$work_dir/demo-pausing.log")
for name in exhibition.exh exhibition.exha.tdb; do
  printf '%s\n' "$documents" | grep -qxF "    $name	$(wc -c <"$release/$name") bytes" ||
    fail "pausing: $name is not listed in Documents\\NHL09"
done
screenshots pausing main-window thank-you-box import-script information-window

# A script that writes for about ten seconds, a line a second, and ends by itself: the demo waits
# for it to stop writing, and by then its console is gone.
build_release ending '@echo off' "title $console_title" \
  'for /l %%i in (1,1,10) do (echo %%i>> import-2026-27.log & ping -n 2 127.0.0.1 >nul)'
demo ending
expect ending "Main window: \"$caption\"" "  import-script: none, the window was no longer shown"
screenshots ending main-window thank-you-box information-window

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "The demo checked the release's exe as it is: $exe"
