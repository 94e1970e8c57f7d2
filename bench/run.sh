#!/bin/sh
# bench/run.sh [--short]: measures the installer under wine64 beside a real peer installer and floors,
# all in the same run, and prints one table, then (full mode) one line per goal.
#   start-up      CreateProcess until the window shows and answers a message (WM_NULL)
#   end to end    CreateProcess, start-up, the install button pressed at once, until the catalogue's
#                 last file has its full size and the window answers again: the user's whole wait
#   after click   the install button pressed until that end: what the run itself takes, and on
#                 Windows' way what the elevated worker's start adds to it
#   unanswered    the longest wait of a message (sent every 2 ms) before every file was written
#   memory        the peak working set at the end of that run
#   size          the exe less its payload
# The peer is bench/peer/peer.nsi: NSIS 3 (pages: directory, then install) putting the same files in
# the same places, built from the same payload files in three flavours: classic UI with solid LZMA and
# uncompressed, and Modern UI 2 as package makers ship it (XP styles, administrator, manifest, solid
# LZMA). The floors: bench/floor (one empty window), plain and with the installer's manifest, for
# start-up and memory; the system's copy (CopyFileW) of the same files, plain and with each file flushed
# (the installer writes durably, the peer does not) for end to end.
# Two end-to-end paths of ours: the shipped exe in a plain prefix (what a Linux or macOS player waits),
# and Windows' way with its checks on, the game folder's files from the elevated worker (the tests'
# InstallZarnikPlayerClosedTree, a standard player's installer for which every tree is closed).
# Full mode also builds the payload at the real package's size (the stand-ins grown to the
# catalogue's sizes, about 3.5 MB) in build/bench-package and a large payload (db.viv of 256 MiB
# random bytes) in build/bench-large, and repeats each measurement, taking medians. --short (CI) uses the sample payload only, measures each
# figure once and fails only when a run breaks, never on a figure.
# Build folders: BENCH_BUILD_WIN64 (build/bench-win64), BENCH_BUILD_WIN32 (build/bench-win32); the peer
# in build/bench-peer, rebuilt only when its script, its payload's bytes or makensis change.
set -eu
cd "$(dirname "$0")/.."
root=$PWD

mode=full
case "${1:-}" in
--short) mode=short ;;
"") ;;
*)
  echo "usage: bench/run.sh [--short]" >&2
  exit 2
  ;;
esac
if [ "$mode" = short ]; then
  start_runs=1 install_runs=1
else
  start_runs=10 install_runs=5
fi

build64=${BENCH_BUILD_WIN64:-build/bench-win64}
build32=${BENCH_BUILD_WIN32:-build/bench-win32}
build_package=build/bench-package
package_payload=$root/build/bench-payload-package
build_large=build/bench-large
# The same, with the digest check compiled out: what the check costs.
build_unchecked=build/bench-large-unchecked
large_payload=$root/build/bench-payload-large
large_bytes=268435456
work=$root/build/bench-work
results=$work/results

# The installer's window, as the end-to-end tests know it (tests/e2e/lib/e2e.sh).
MAIN_CAPTION='ZARNIK ROSTER 2023-2024  - 0.9.8b (22.05.2024)'
OK_ID=106
CLOSE_ID=107
BOX_CAPTION='Thank you'
# The caption of the installer's reports; one ends a run of Windows' way that Wine stops (below).
REPORT_CAPTION='InstallZarnik - Risters'
# The peer's window (bench/peer/peer.nsi keeps one caption over its pages); its button 1 is Install on
# the directory page and Close when done.
PEER_CAPTION='Zarnik Roster peer Setup'
# Modern UI 2's pages append a subcaption of one space to the same name.
PEER_MODERN_CAPTION='Zarnik Roster peer '
PEER_BUTTON_ID=1
GAME_FOLDER='C:\games\NHL 09'
# The catalogue's last file: once it is in place, every file is written.
LAST_FILE="$GAME_FOLDER\\IMPBIG.EXE"
# How often the probe asks the window for an answer during a run.
PING_MS=2

say() { echo "bench: $*" >&2; }
broken() {
  echo "bench: BROKEN RUN: $*" >&2
  exit 1
}

# Builds ---------------------------------------------------------------------------------------------

# configure FOLDER PRESET [ARGS...]: once; later runs only build.
configure() {
  folder=$1 preset=$2
  shift 2
  [ -f "$folder/CMakeCache.txt" ] || cmake --preset "$preset" -B "$folder" "$@" >"$work/$(basename "$folder").configure.log" 2>&1 ||
    broken "configuring $folder (log: $work/$(basename "$folder").configure.log)"
}

# build FOLDER TARGET...
build() {
  folder=$1
  shift
  cmake --build "$folder" --target "$@" >"$work/$(basename "$folder").build.log" 2>&1 ||
    broken "building $* in $folder (log: $work/$(basename "$folder").build.log)"
}

seconds_since() { echo "$(date +%s%N) $1" | awk '{ printf "%.1f", ($1 - $2) / 1e9 }'; }

mkdir -p "$work"
rm -rf "$results"
mkdir -p "$results"
say "building (logs in $work)"
configure "$build64" win64
build "$build64" InstallZarnik InstallZarnikPlayerClosedTree bench_floor bench_floor_manifest bench_probe e2e_driver
configure "$build32" win32
build "$build32" InstallZarnik
app=$root/$build64/app/InstallZarnik.exe
app32=$root/$build32/app/InstallZarnik.exe
floor=$root/$build64/bench/floor/Floor.exe
floor_manifest=$root/$build64/bench/floor/FloorManifest.exe
probe=$root/$build64/bench/probe/probe.exe
driver=$root/$build64/tests/e2e/driver/driver.exe

# grow FILE SIZE: FILE lengthened to SIZE bytes with the same pseudo-random bytes at every run (a
# console tool runs as before: the loader ignores bytes after its image). A longer file stays as it is.
grow() {
  missing=$(($2 - $(stat -c %s "$1")))
  [ "$missing" -gt 0 ] || return 0
  openssl enc -aes-128-ctr -nosalt -K 5a41524e494b2d62656e63682d2d2d31 -iv 0 </dev/zero 2>/dev/null |
    head -c "$missing" >>"$1"
}

if [ "$mode" = full ]; then
  # The stand-ins at the catalogue's sizes: what players install. The scripts are the project's own, and
  # the stand-in tools of 183 KB stay longer than the real genbhnhl.exe and IMPBIG.EXE.
  rm -rf "$package_payload"
  mkdir -p "$package_payload"
  cp payload/standins/db.viv payload/standins/exhibition.exh payload/standins/exhibition.exha.tdb \
    "$build64"/payload/standins/genbhnhl.exe "$build64"/payload/standins/gfxpak.exe \
    "$build64"/payload/standins/IMPBIG.EXE "$package_payload/"
  grow "$package_payload/db.viv" 2015562
  grow "$package_payload/exhibition.exh" 959384
  grow "$package_payload/exhibition.exha.tdb" 25324
  grow "$package_payload/genbhnhl.exe" 40960
  grow "$package_payload/gfxpak.exe" 339968
  grow "$package_payload/IMPBIG.EXE" 77824
  configure "$build_package" win64 -DPAYLOAD_DIR="$package_payload"
  build "$build_package" InstallZarnik InstallZarnikPlayerClosedTree
  app_package=$root/$build_package/app/InstallZarnik.exe

  # The stand-ins of the sample payload, with db.viv replaced by 256 MiB of random bytes (made once).
  mkdir -p "$large_payload"
  cp payload/standins/exhibition.exh payload/standins/exhibition.exha.tdb "$large_payload/"
  cp "$build64"/payload/standins/genbhnhl.exe "$build64"/payload/standins/gfxpak.exe \
    "$build64"/payload/standins/IMPBIG.EXE "$large_payload/"
  if [ "$(stat -c %s "$large_payload/db.viv" 2>/dev/null || echo 0)" != "$large_bytes" ]; then
    head -c "$large_bytes" /dev/urandom >"$large_payload/db.viv"
  fi
  configure "$build_large" win64 -DPAYLOAD_DIR="$large_payload"
  build "$build_large" InstallZarnik
  # Rebuilt on purpose, to time what a 256 MiB payload costs the build: resource compiler, then link.
  touch "$large_payload/db.viv"
  t=$(date +%s%N)
  build "$build_large" payload_resources
  large_rc_s=$(seconds_since "$t")
  t=$(date +%s%N)
  build "$build_large" InstallZarnik
  large_link_s=$(seconds_since "$t")
  build "$build_large" InstallZarnikPlayerClosedTree
  app_large=$root/$build_large/app/InstallZarnik.exe
  configure "$build_unchecked" win64 -DPAYLOAD_DIR="$large_payload" -DBENCH_WITHOUT_DIGEST_CHECK=ON
  build "$build_unchecked" InstallZarnik
  app_unchecked=$root/$build_unchecked/app/InstallZarnik.exe
fi

# Windows paths ---------------------------------------------------------------------------------------

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# payload_files BUILD: the files the build embedded, one per line, from its generated resource script.
payload_files() {
  sed -n 's/^[^ ]* RCDATA "\(.*\)"$/\1/p' "$1/payload/payload.rc"
}

# payload_bytes EXE: the bytes of the catalogue's resources in the exe.
payload_bytes() {
  names=$(sed -n 's/^\([^# \t][^ \t]*\)[ \t].*/\1/p' payload/resources.list | tr '\n' '|')
  wrestool -l --type=10 "$1" | awk -v names="|$names" '
    { name = $2; sub(/^--name=\047/, "", name); sub(/\047$/, "", name)
      size = $NF; sub(/^size=/, "", size); sub(/\]$/, "", size)
      if (index(names, "|" name "|")) total += size }
    END { print total + 0 }'
}

# The peer -----------------------------------------------------------------------------------------------

peer_script=bench/peer/peer.nsi
# lzma and stored: classic UI; modern: Modern UI 2, as package makers ship it.
flavours="lzma stored modern"
peer_dir=$root/build/bench-peer
# The peer must install what the catalogue does, in its order.
[ "$(sed -n 's/^ *File "${PAYLOAD}\\\(.*\)"$/\1/p' "$peer_script")" = \
  "$(sed -n 's/^[^# \t][^ \t]*[ \t][ \t]*\(.*\)$/\1/p' payload/resources.list)" ] ||
  broken "$peer_script does not install the files of payload/resources.list in their order"

# peer_build PAYLOAD BUILD: the peer of each flavour from BUILD's payload files, as
# build/bench-peer/PAYLOAD-{lzma,stored,modern}.exe with makensis's report beside each (.log). A build is
# redone only when its key (script, flavour, makensis, the payload's names and bytes) changes: a solid
# LZMA build of 256 MiB takes minutes.
peer_build() {
  files=$peer_dir/$1-payload
  rm -rf "$files"
  mkdir -p "$files"
  payload_files "$2" | while IFS= read -r f; do ln -s "$f" "$files/"; done
  payload_key=$(cd "$files" && sha256sum -- * | sha256sum)
  for flavour in $flavours; do
    exe=$peer_dir/$1-$flavour.exe
    key=$(printf '%s\n' "$flavour" "$payload_key" "$(sha256sum <"$peer_script")" "$(makensis -VERSION)")
    [ -f "$exe" ] && [ "$(cat "$exe.key" 2>/dev/null)" = "$key" ] && continue
    case $flavour in
    lzma) flag= ;;
    stored) flag=-DSTORED ;;
    modern) flag=-DMODERN ;;
    esac
    t=$(date +%s%N)
    makensis -V4 $flag -DOUT="$exe" -DPAYLOAD="$files" "$peer_script" >"$exe.log" 2>&1 ||
      broken "makensis $flavour for $1 (log: $exe.log)"
    say "peer $1-$flavour built in $(seconds_since "$t") s"
    printf '%s\n' "$key" >"$exe.key"
  done
}

# peer_rest EXE: the exe less its compressed install data: the stub with its pages (makensis -V4's
# "EXE header size" and "Install code"). Uncompressed, makensis reports the install data apart
# ("Install data: stored / raw"). Solid LZMA compresses the install code and data as one ("Compressed
# data"); the code's share of that is taken at the code's raw size ("Install code: (raw)"), so the
# figure is at most those few KB above the true one.
peer_rest() {
  awk -v size="$(stat -c %s "$1")" '
    /^Install code:/ { gsub(/[()]/, ""); code = $3 }
    /^Install data:/ && $4 == "/" { data = $3 }
    /^Compressed data:/ { data = $3 - code }
    END { print size - data }' "$1.log"
}

mkdir -p "$peer_dir"
say "building the peer"
peer_build sample "$build64"
if [ "$mode" = full ]; then
  peer_build package "$build_package"
  peer_build large "$build_large"
fi

# Measurements under Wine -----------------------------------------------------------------------------

. scripts/wine-session.sh
trap wine_session_end EXIT
wine_session_start bench

wine_reg() { timeout 60 "$W" reg "$@" </dev/null >/dev/null 2>&1 || broken "reg $*"; }
drv() { timeout 60 "$W" "$driver" "$@" </dev/null; }
probe() { timeout 900 "$W" "$probe" "$@" </dev/null; }

# A registered game with its db folder and the Documents folder it keeps data in; no browser. Its
# nhl2009.exe is made by clear_install.
c_drive=$WINEPREFIX/drive_c
for d in "$c_drive"/users/*/Documents; do
  case $d in */Public/*) ;; *) documents=$d ;; esac
done
game_dir="$c_drive/games/NHL 09"
mkdir -p "$game_dir/db" "$documents/NHL09"
wine_reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\nhl2009.exe' /ve /t REG_SZ \
  /d "$GAME_FOLDER\\nhl2009.exe" /f
wine_reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d /bin/true /f

measured=0
# start_up NAME EXE CAPTION RUNS: the probe's start lines into results/NAME.start.
start_up() {
  probe start "$(winpath "$2")" "$3" "$4" >>"$results/$1.start" || broken "start-up of $2"
  measured=$((measured + 1))
}

# clear_install: none of the files an install writes, and nothing waiting to be written: a flush must
# not pay for the earlier runs' and the copy floor's unwritten data.
clear_install() {
  (cd "$game_dir" && rm -f -- *.bat *.exe *.EXE db/db.viv standin-tools.log)
  : >"$game_dir/nhl2009.exe" # the game itself, which the elevated worker looks for
  rm -f "$documents"/NHL09/exhibition.*
  sync
}

# end_to_end NAME EXE CAPTION BUTTON_ID CLOSE_ID [STOP_CAPTION]: one probed install from launch; the
# probe's line goes to results/NAME.e2e. CLOSE_ID 0: the installer's own ending, answered here, or its
# report STOP_CAPTION when that ended the run (stopped=1).
end_to_end() {
  clear_install
  out=$work/e2e.out
  : >"$out"
  probe end-to-end "$(winpath "$2")" "$3" "$4" "$LAST_FILE" "$last_file_bytes" 600 "$PING_MS" "$5" ${6:+"$6"} \
    >"$out" &
  probe_job=$!
  if [ "$5" = 0 ]; then
    # Nothing else may touch the windows while the probe measures.
    until [ -s "$out" ]; do
      kill -0 "$probe_job" 2>/dev/null || break
      sleep 0.1
    done
    if grep -q 'stopped=1' "$out"; then
      finish_report
    elif [ -s "$out" ]; then
      finish_installer
    fi
  fi
  wait "$probe_job" || broken "end-to-end run of $2"
  cat "$out" >>"$results/$1.e2e"
  measured=$((measured + 1))
}

# finish_installer: the thank-you box, then the import script, which runs its tools, then waits for a
# key in its console; it must be done before the next run, whose measurements its tools would disturb.
finish_installer() {
  main=$(drv wait-window '*' "$MAIN_CAPTION" 20000 | tr -d '\r\n') || broken "no main window"
  drv message-box "$BOX_CAPTION" OK 20000 >/dev/null || broken "no \"$BOX_CAPTION\" box to answer"
  console=$(drv wait-window '*' '*BHimport23.bat*' 20000 | tr -d '\r\n') || broken "no import script console"
  presses=0
  until drv wait-gone "$console" 1000 2>/dev/null; do
    [ "$presses" -lt 120 ] || broken "the import script did not end"
    drv key "$console" . space >/dev/null 2>&1 || true
    presses=$((presses + 1))
  done
  drv click "$main" "id=$CLOSE_ID" >/dev/null || broken "no Close button"
}

# finish_report: the report that ended a run before every file was written, answered; then Close.
finish_report() {
  main=$(drv wait-window '*' "$MAIN_CAPTION" 20000 | tr -d '\r\n') || broken "no main window"
  drv message-box "$REPORT_CAPTION" OK 20000 >/dev/null || broken "no \"$REPORT_CAPTION\" report to answer"
  drv click "$main" "id=$CLOSE_ID" >/dev/null || broken "no Close button"
}

# windows_way NAME EXE: end_to_end of Windows' way through the worker; should a run stop at a report
# before the first write, the checks up to there are what it measures, and the goals count it missed.
# In short mode such a run is broken: the worker's path wrote nothing.
windows_way() {
  end_to_end "$1" "$2" "$MAIN_CAPTION" "$OK_ID" 0 "$REPORT_CAPTION"
  if [ "$mode" = short ] && tail -n 1 "$results/$1.e2e" | grep -q 'stopped=1'; then
    broken "Windows' way stopped at its report before the first write: the worker wrote nothing"
  fi
}

# copy_floor NAME BUILD: the system's copy of the same files into a fresh folder on the same drive.
copy_floor() {
  name=$1 folder=$2
  rm -rf "$c_drive/bench-copy"
  mkdir -p "$c_drive/bench-copy"
  sync
  set --
  while IFS= read -r f; do set -- "$@" "$(winpath "$f")"; done <<EOF2
$(payload_files "$folder")
EOF2
  probe copy 'C:\bench-copy' "$@" >>"$results/$name.copy" || broken "copy floor for $folder"
  measured=$((measured + 1))
}

payloads=sample
[ "$mode" = full ] && payloads="package sample large"
programs="ours $flavours"
# program_exe PROGRAM PAYLOAD
program_exe() {
  case $1 in
  ours)
    case $2 in
    package) echo "$app_package" ;;
    sample) echo "$app" ;;
    large) echo "$app_large" ;;
    esac
    ;;
  *) echo "$peer_dir/$2-$1.exe" ;;
  esac
}
program_caption() {
  case $1 in
  ours) echo "$MAIN_CAPTION" ;;
  modern) echo "$PEER_MODERN_CAPTION" ;;
  *) echo "$PEER_CAPTION" ;;
  esac
}

say "start-up: $start_runs run(s) of each program"
if [ "$mode" = full ]; then
  for payload in $payloads; do
    for program in $programs; do
      start_up warmup "$(program_exe $program $payload)" "$(program_caption $program)" 1
    done
  done
  start_up warmup "$floor" Floor 1
  start_up warmup "$floor_manifest" Floor 1
fi
# Taken in turns, so that the machine's slow moments fall on every program alike.
i=0
while [ "$i" -lt "$start_runs" ]; do
  for payload in $payloads; do
    for program in $programs; do
      start_up "$payload.$program" "$(program_exe $program $payload)" "$(program_caption $program)" 1
    done
  done
  start_up floor "$floor" Floor 1
  start_up floor-manifest "$floor_manifest" Floor 1
  i=$((i + 1))
done

for payload in $payloads; do
  case $payload in
  package) folder=$build_package ;;
  sample) folder=$build64 ;;
  large) folder=$build_large ;;
  esac
  last_file_bytes=$(stat -L -c %s "$(payload_files "$folder" | grep '/IMPBIG\.EXE$')")
  say "end to end, $payload payload: $install_runs run(s) of each program, of both paths and of the copy floor"
  i=0
  while [ "$i" -lt "$install_runs" ]; do
    end_to_end "$payload.ours" "$(program_exe ours $payload)" "$MAIN_CAPTION" "$OK_ID" 0
    windows_way "$payload.windows" "$root/$folder/app/InstallZarnikPlayerClosedTree.exe"
    [ "$payload" = large ] && end_to_end large.unchecked "$app_unchecked" "$MAIN_CAPTION" "$OK_ID" 0
    for flavour in $flavours; do
      end_to_end "$payload.$flavour" "$(program_exe $flavour $payload)" "$(program_caption $flavour)" "$PEER_BUTTON_ID" \
        "$PEER_BUTTON_ID"
    done
    copy_floor "$payload" "$folder"
    i=$((i + 1))
  done
done

# The table ---------------------------------------------------------------------------------------------

# median: the median of the numbers on its input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 }
    END { if (NR == 0) exit 1; printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# field NAME FILE...: the median of NAME=value over the files' lines.
field() {
  name=$1
  shift
  cat "$@" | sed -n "s/.*\\b$name=\\([0-9.]*\\).*/\\1/p" | median
}
# largest NAME FILE
largest() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" "$2" | sort -n | tail -n 1; }
# after_click FILE: the median over its runs of the time from the press to the end.
after_click() {
  sed -n 's/.*\bpressed_ms=\([0-9.]*\).*\bend_to_end_ms=\([0-9.]*\).*/\2 \1/p' "$1" | awk '{ print $1 - $2 }' | median
}
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
row() { printf '%-50s %12s %12s %12s %12s %20s\n' "$@"; }
ms() { calc '%.0f ms' "$1"; }
ratio() { calc '%.2f x' "$1"; }
mib() { calc '%.1f MiB' "$1 / 1048576"; }
kb() { calc '%.0f KB' "$1 / 1000"; }
label() {
  case $1 in
  package) echo "package size" ;;
  sample) echo sample ;;
  large) echo "256 MiB" ;;
  esac
}
label_word() { if [ "$1" = large ]; then echo 256MiB; else echo "$1"; fi; }
# stop_mark PAYLOAD: " (*)" when a run of Windows' way with PAYLOAD stopped at its report.
stop_mark() { if grep -q 'stopped=1' "$results/$1.windows.e2e"; then echo " (*)"; fi; }

# value KIND PAYLOAD PROGRAM: the program's figure of that kind with that payload, from its results.
value() {
  case $1 in
  start) field answering_ms "$results/$2.$3.start" ;;
  e2e) field end_to_end_ms "$results/$2.$3.e2e" ;;
  unanswered) largest longest_writing_ms "$results/$2.$3.e2e" ;;
  click) after_click "$results/$2.$3.e2e" ;;
  peak) field peak_working_set "$results/$2.$3.e2e" ;;
  esac
}
floor_ms=$(field answering_ms "$results/floor.start")
floor_peak=$(field peak_working_set "$results/floor.start")
floor_manifest_ms=$(field answering_ms "$results/floor-manifest.start")
floor_manifest_peak=$(field peak_working_set "$results/floor-manifest.start")
rest64=$(($(stat -c %s "$app") - $(payload_bytes "$app")))
rest32=$(($(stat -c %s "$app32") - $(payload_bytes "$app32")))

echo
echo "InstallZarnik beside the NSIS peer ($mode mode; medians of $start_runs start-up and $install_runs end-to-end run(s))"
row measure ours "peer LZMA" "peer stored" "peer MUI2" floor
# measure_row LABEL NAME PAYLOAD UNIT FLOOR: the programs' values of NAME, then FLOOR as it is.
measure_row() {
  row "$1, $(label "$3")" "$("$4" "$(value "$2" "$3" ours)")" "$("$4" "$(value "$2" "$3" lzma)")" \
    "$("$4" "$(value "$2" "$3" stored)")" "$("$4" "$(value "$2" "$3" modern)")" "$5"
}
for payload in $payloads; do
  floor_cell=
  [ "$payload" = sample ] && floor_cell=$(ms "$floor_ms")
  measure_row start-up start "$payload" ms "$floor_cell"
done
row "start-up, empty window with our manifest" "" "" "" "" "$(ms "$floor_manifest_ms")"
for payload in $payloads; do
  row "start-up against the empty window, $(label "$payload")" \
    "$(ratio "$(value start "$payload" ours) / $floor_ms")" "" "" "" ""
  row "  against the empty window with our manifest" \
    "$(ratio "$(value start "$payload" ours) / $floor_manifest_ms")" "" "" "" ""
done
for payload in $payloads; do
  measure_row "end to end" e2e "$payload" ms "$(ms "$(field flushed_copy_ms "$results/$payload.copy")")"
done
for payload in $payloads; do
  row "end to end, $(label "$payload"), Windows' way$(stop_mark "$payload")" "$(ms "$(value e2e "$payload" windows)")" \
    "" "" "" ""
done
[ "$mode" = full ] && row "end to end, 256 MiB, digest check off" "$(ms "$(value e2e large unchecked)")" "" "" "" ""
for payload in $payloads; do
  row "after the click, $(label "$payload")" "$(ms "$(value click "$payload" ours)")" "" "" "" ""
  row "  Windows' way, the worker's start included" "$(ms "$(value click "$payload" windows)")" "" "" "" ""
done
for payload in $payloads; do
  row "plain copy, $(label $payload)" "" "" "" "" "$(ms "$(field copy_ms "$results/$payload.copy")")"
done
for payload in $payloads; do
  measure_row "longest unanswered while writing" unanswered "$payload" ms ""
  row "  Windows' way" "$(ms "$(value unanswered "$payload" windows)")" "" "" "" ""
done
for payload in $payloads; do
  floor_cell=
  [ "$payload" = sample ] && floor_cell="$(mib "$floor_peak") / $(mib "$floor_manifest_peak")"
  measure_row "peak working set" peak "$payload" mib "$floor_cell"
done
row "size less payload, win64" "$(kb "$rest64")" "$(kb "$(peer_rest "$peer_dir/sample-lzma.exe")")" \
  "$(kb "$(peer_rest "$peer_dir/sample-stored.exe")")" "$(kb "$(peer_rest "$peer_dir/sample-modern.exe")")" ""
row "size less payload, win32" "$(kb "$rest32")" "" "" "" ""
echo "Floor: start-up and memory, one empty window (plain / with our manifest, which loads common controls 6);"
echo "end to end, the system's copy with each file flushed (the installer writes durably, the peer does not),"
echo "and plain. Unanswered: the worst run. Ours end to end: the shipped exe in a plain prefix, what a Linux or"
echo "macOS player waits; Windows' way: the checks on, the game folder's files from the elevated worker."
for payload in $payloads; do
  [ -n "$(stop_mark "$payload")" ] &&
    echo "(*) $(label "$payload"), Windows' way: $(grep -c 'stopped=1' "$results/$payload.windows.e2e") of $install_runs run(s) stopped at the report before the first write"
done

if [ "$mode" = short ]; then
  echo "Machine: $(nproc) cores, $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $("$W" --version)"
  # Short mode judges no figure: each measurement that came this far ran.
  echo "bench: $measured passed, 0 failed"
  exit 0
fi

echo "Digest check: $(ms "$(calc '%.1f' "$(value e2e large ours) - $(value e2e large unchecked)")") of the 256 MiB end to end (with it against without)"
echo "Large build: resource compile ${large_rc_s} s, link ${large_link_s} s"
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $("$W" --version)"
echo
met=0 missed=0 excepted=0
# goal NAME FIGURE OP TARGET UNIT: judged on the unrounded figures, shown in UNIT (ms, MiB, KB, x).
# The one stated exception (bench/README.md): 256 MiB end to end against the stored peer, on a processor
# without SHA instructions; it is shown, and counted apart.
goal() {
  if awk "BEGIN { exit !($2 $3 $4) }"; then
    echo "goal $1: met"
    met=$((met + 1))
  else
    case $1 in
    end-to-end-256MiB-*vs-peer-stored)
      echo "goal $1: missed ($("$5" "$2") against $("$5" "$4")), the stated exception"
      excepted=$((excepted + 1))
      ;;
    *)
      echo "goal $1: missed ($("$5" "$2") against $("$5" "$4"))"
      missed=$((missed + 1))
      ;;
    esac
  fi
}
for payload in $payloads; do
  for flavour in $flavours; do
    goal "start-up-$(label_word $payload)-vs-peer-$flavour" "$(value start $payload ours)" '<=' \
      "$(value start $payload $flavour)" ms
  done
done
for payload in $payloads; do
  goal "start-up-$(label_word $payload)-vs-empty-window" "$(calc '%.4f' "$(value start $payload ours) / $floor_ms")" \
    '<=' 1.3 ratio
  # The manifest's common controls 6 are part of both: what is left is the program's own window.
  goal "start-up-$(label_word $payload)-vs-empty-window-with-manifest" \
    "$(calc '%.4f' "$(value start $payload ours) / $floor_manifest_ms")" '<=' 1.1 ratio
done
for payload in $payloads; do
  for flavour in $flavours; do
    goal "end-to-end-$(label_word $payload)-vs-peer-$flavour" "$(value e2e $payload ours)" '<=' \
      "$(value e2e $payload $flavour)" ms
    # A run that stopped at its report did not write: the worker's path did not reach its end.
    if [ -n "$(stop_mark "$payload")" ]; then
      echo "goal end-to-end-$(label_word $payload)-windows-way-vs-peer-$flavour: missed (stopped at its report)"
      missed=$((missed + 1))
    else
      goal "end-to-end-$(label_word $payload)-windows-way-vs-peer-$flavour" "$(value e2e $payload windows)" '<=' \
        "$(value e2e $payload $flavour)" ms
    fi
  done
done
for payload in $payloads; do
  goal "unanswered-writing-$(label_word $payload)" "$(value unanswered $payload ours)" '<=' 50 ms
  # The worker's start and its writing keep off the window's thread.
  goal "unanswered-writing-$(label_word $payload)-windows-way" "$(value unanswered $payload windows)" '<=' 50 ms
done
# Memory flat in the payload: the 256 MiB run's peak working set above the sample run's (medians of
# the end-to-end runs) by at most 1% of what the payload grew; a copy through the mapped image grows by
# all of it. Not a fixed figure: the sample run's own peak moves by 2 to 3 MiB between runs.
goal memory-flat "$(calc '%.0f' "$(value peak large ours) - $(value peak sample ours)")" '<=' \
  "$(calc '%.0f' "($(payload_bytes "$app_large") - $(payload_bytes "$app")) / 100")" mib
goal size-win64 "$rest64" '<=' 280000 kb
goal size-win32 "$rest32" '<=' 300000 kb
echo "goals: $met met, $missed missed, $excepted the stated exception"
