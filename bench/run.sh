#!/bin/sh
# bench/run.sh [--short]: measures the installer under wine64, each figure against a floor measured in
# the same run, and prints a table of ratios against the goals.
#   start-up      launch until the main window shows and answers, against bench/floor (one empty window)
#   throughput    the install run's writing of the payload, against the system's own copy (CopyFileW),
#                 also with each copied file flushed to disk, as the installer does
#   responsiveness the longest wait of a message to the main window while the run writes the files
#   memory        the peak working set of the run, against the floor's
#   size          the exe less its embedded payload, win64 and win32
# Full mode also builds a large payload (db.viv of 256 MiB random bytes) in build/bench-large and
# repeats each measurement, taking medians. --short (CI) uses the sample payload only, measures each
# figure once and fails only when a run breaks, never on a figure.
# Build folders: BENCH_BUILD_WIN64 (build/bench-win64), BENCH_BUILD_WIN32 (build/bench-win32).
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
  start_runs=10 install_runs=3
fi

build64=${BENCH_BUILD_WIN64:-build/bench-win64}
build32=${BENCH_BUILD_WIN32:-build/bench-win32}
build_large=build/bench-large
large_payload=$root/build/bench-payload-large
large_bytes=268435456
work=$root/build/bench-work
results=$work/results

# The installer's window, as the end-to-end tests know it (tests/e2e/lib/e2e.sh).
MAIN_CAPTION='ZARNIK ROSTER 2023-2024  - 0.9.8b (22.05.2024)'
OK_ID=106
CLOSE_ID=107
BOX_CAPTION='Thank you'
GAME_FOLDER='C:\games\NHL 09'
# The catalogue's last file: once it is in place, every file is written.
LAST_FILE="$GAME_FOLDER\\IMPBIG.EXE"
# How often the probe asks the main window for an answer during a run.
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
build "$build64" InstallZarnik bench_floor bench_probe e2e_driver
configure "$build32" win32
build "$build32" InstallZarnik
app=$root/$build64/app/InstallZarnik.exe
app32=$root/$build32/app/InstallZarnik.exe
floor=$root/$build64/bench/floor/Floor.exe
probe=$root/$build64/bench/probe/probe.exe
driver=$root/$build64/tests/e2e/driver/driver.exe

if [ "$mode" = full ]; then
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
  app_large=$root/$build_large/app/InstallZarnik.exe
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

# Measurements under Wine -----------------------------------------------------------------------------

. scripts/wine-session.sh
trap wine_session_end EXIT
wine_session_start bench

wine_reg() { timeout 60 "$W" reg "$@" </dev/null >/dev/null 2>&1 || broken "reg $*"; }
drv() { timeout 60 "$W" "$driver" "$@" </dev/null; }
probe() { timeout 900 "$W" "$probe" "$@" </dev/null; }

# A registered game with its db folder and the Documents folder it keeps data in; no browser.
c_drive=$WINEPREFIX/drive_c
for d in "$c_drive"/users/*/Documents; do
  case $d in */Public/*) ;; *) documents=$d ;; esac
done
game_dir="$c_drive/games/NHL 09"
mkdir -p "$game_dir/db" "$documents/NHL09"
wine_reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\nhl2009.exe' /ve /t REG_SZ \
  /d "$GAME_FOLDER\\nhl2009.exe" /f
wine_reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d /bin/true /f

# start_up NAME EXE CAPTION RUNS: the probe's start lines into results/NAME.start.
start_up() {
  probe start "$(winpath "$2")" "$3" "$4" >>"$results/$1.start" || broken "start-up of $2"
}

# install_run FILE EXE PING_MS: one install run, the probe pinging every PING_MS (0: not at all); the
# probe's line goes to results/FILE.
install_run() {
  (cd "$game_dir" && rm -f -- *.bat *.exe *.EXE db/db.viv standin-tools.log)
  rm -f "$documents"/NHL09/exhibition.*
  # Each run starts with nothing waiting to be written: a flush must not pay for the earlier runs'
  # and the copy floor's unwritten data.
  sync
  "$W" "$2" </dev/null >"$work/app.out" 2>&1 &
  app_job=$!
  main=$(drv wait-window '*' "$MAIN_CAPTION" 60000 | tr -d '\r\n') || broken "the main window did not show"
  probe install "$MAIN_CAPTION" "$OK_ID" "$BOX_CAPTION" "$LAST_FILE" 600 "$3" >>"$results/$1" ||
    broken "install run of $2"
  drv message-box "$BOX_CAPTION" OK 20000 >/dev/null || broken "no \"$BOX_CAPTION\" box to answer"
  # The import script runs its tools, then waits for a key in its console; it must be done before
  # the next run, whose measurements its tools would disturb.
  console=$(drv wait-window '*' '*BHimport23.bat*' 20000 | tr -d '\r\n') || broken "no import script console"
  presses=0
  until drv wait-gone "$console" 1000 2>/dev/null; do
    [ "$presses" -lt 120 ] || broken "the import script did not end"
    drv key "$console" . space >/dev/null 2>&1 || true
    presses=$((presses + 1))
  done
  drv click "$main" "id=$CLOSE_ID" >/dev/null || broken "no Close button"
  wait "$app_job" || broken "the installer exited with $?"
}

# copy_floor NAME BUILD: the system's copy of the same files into a fresh folder on the same drive.
copy_floor() {
  name=$1 folder=$2
  rm -rf "$c_drive/bench-copy"
  mkdir -p "$c_drive/bench-copy"
  sync
  set --
  while IFS= read -r f; do set -- "$@" "$(winpath "$f")"; done <<EOF
$(payload_files "$folder")
EOF
  probe copy 'C:\bench-copy' "$@" >>"$results/$name.copy" || broken "copy floor for $folder"
}

say "start-up: the installer and the floor, $start_runs run(s) each"
[ "$mode" = full ] && start_up warmup "$app" "$MAIN_CAPTION" 1 && start_up warmup "$floor" Floor 1
i=0
while [ "$i" -lt "$start_runs" ]; do
  start_up app "$app" "$MAIN_CAPTION" 1
  start_up floor "$floor" Floor 1
  i=$((i + 1))
done

payloads=sample
[ "$mode" = full ] && payloads="sample large"
for payload in $payloads; do
  if [ "$payload" = sample ]; then exe=$app folder=$build64; else exe=$app_large folder=$build_large; fi
  say "install runs, $payload payload: $install_runs run(s), each with the copy floor"
  i=0
  while [ "$i" -lt "$install_runs" ]; do
    # Pings cost the run some time: in full mode the throughput comes from runs without them.
    [ "$mode" = full ] && install_run "$payload.quiet" "$exe" 0
    install_run "$payload.install" "$exe" "$PING_MS"
    copy_floor "$payload" "$folder"
    i=$((i + 1))
  done
  if [ "$mode" = full ]; then
    files=$(payload_files "$folder" | tr '\n' ' ')
    # Linux's own copy of the same files, for reference only.
    hyperfine --style none --runs "$install_runs" --export-json "$results/$payload.cp.json" \
      --prepare "rm -rf $work/cp-copy && mkdir -p $work/cp-copy" "cp $files $work/cp-copy/" >/dev/null 2>&1 ||
      broken "cp reference"
  fi
done
[ "$mode" = full ] && start_up large "$app_large" "$MAIN_CAPTION" 3

# The table ---------------------------------------------------------------------------------------------

# field NAME FILE: the median of NAME=value over FILE's lines.
field() {
  sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" "$2" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# largest NAME FILE
largest() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" "$2" | sort -n | tail -n 1; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
row() { printf '%-34s %14s %14s %9s %-16s %s\n' "$@"; }
# verdict VALUE OP GOAL: "met" or "MISSED" in full mode; "-" in short mode, which judges nothing.
verdict() {
  if [ "$mode" = short ]; then echo -; elif awk "BEGIN { exit !($1 $2 $3) }"; then echo met; else echo MISSED; fi
}

mib() { calc '%.1f MiB' "$1 / 1048576"; }
rate() { calc '%.0f MB/s' "$1 / ($2 / 1000) / 1e6"; }

app_ms=$(field answering_ms "$results/app.start")
floor_ms=$(field answering_ms "$results/floor.start")
start_ratio=$(calc '%.2f' "$app_ms / $floor_ms")

echo
echo "InstallZarnik benchmark ($mode mode; medians of $start_runs start-up and $install_runs install run(s))"
row measure installer floor ratio goal result
row "start-up until shown, answering" "$(calc '%.0f ms' "$app_ms")" "$(calc '%.0f ms' "$floor_ms")" \
  "$start_ratio" "<= 1.3" "$(verdict "$start_ratio" '<=' 1.3)"
for payload in $payloads; do
  runs=$results/$payload.quiet
  [ "$mode" = short ] && runs=$results/$payload.install
  bytes=$(field bytes "$results/$payload.copy")
  written=$(field written_ms "$runs")
  copied=$(field copy_ms "$results/$payload.copy")
  ratio=$(calc '%.2f' "$copied / $written")
  row "throughput, $payload ($(mib "$bytes"))" "$(rate "$bytes" "$written")" "$(rate "$bytes" "$copied")" \
    "$ratio" ">= 0.8" "$(verdict "$ratio" '>=' 0.8)"
  # The installer flushes what it writes; the same copy with each file flushed shows what that costs.
  flushed=$(field flushed_copy_ms "$results/$payload.copy")
  row "  against a flushed copy" "" "$(rate "$bytes" "$flushed")" "$(calc '%.2f' "$flushed / $written")" "" ""
done
worst_payload=large
[ "$mode" = short ] && worst_payload=sample
longest=$(largest longest_writing_ms "$results/$worst_payload.install")
row "unanswered while writing, $worst_payload" "$(calc '%.0f ms' "$longest")" "" "" "<= 100 ms" \
  "$(verdict "$longest" '<=' 100)"
row "  until the box (script start too)" "$(calc '%.0f ms' "$(largest longest_unanswered_ms "$results/$worst_payload.install")")" \
  "" "" "" ""
floor_peak=$(field peak_working_set "$results/floor.start")
for payload in $payloads; do
  peak=$(cat "$results/$payload".* | largest peak_working_set -)
  row "peak working set, $payload" "$(mib "$peak")" "$(mib "$floor_peak")" "$(calc '%.2f' "$peak / $floor_peak")" \
    "" ""
done
if [ "$mode" = full ]; then
  sample_peak=$(cat "$results"/sample.* | largest peak_working_set -)
  large_peak=$(cat "$results"/large.* | largest peak_working_set -)
  growth=$((large_peak - sample_peak))
  exe_growth=$(($(stat -c %s "$app_large") - $(stat -c %s "$app")))
  # 2% for the heap's and the runtime's own noise between runs.
  row "  growth with the payload" "$(mib "$growth")" "" "" "<= exe growth+2%" \
    "$(verdict "$growth" '<=' "$exe_growth * 1.02")"
  row "  exe growth (mapped)" "$(mib "$exe_growth")" "" "" "" ""
fi
for arch in win64 win32; do
  if [ "$arch" = win64 ]; then exe=$app; else exe=$app32; fi
  size=$(stat -c %s "$exe")
  rest=$((size - $(payload_bytes "$exe")))
  row "size less payload, $arch" "$(calc '%.0f KB' "$rest / 1000")" "" "" "<= 300 KB" "$(verdict "$rest" '<=' 300000)"
done
if [ "$mode" = full ]; then
  echo
  for payload in $payloads; do
    cp_ms=$(sed -n 's/.*"median": *\([0-9.]*\).*/\1/p' "$results/$payload.cp.json" | head -n 1)
    echo "Linux cp of the $payload payload, for reference: $(calc '%.1f ms' "$cp_ms * 1000")"
  done
  echo "Start-up of the 256 MiB exe: $(calc '%.0f ms' "$(field answering_ms "$results/large.start")"), peak working set" \
    "$(mib "$(field peak_working_set "$results/large.start")")"
  echo "Large build: resource compile ${large_rc_s} s, link ${large_link_s} s"
fi
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $("$W" --version)"
# Short mode judges no figure: each measurement that came this far ran.
[ "$mode" = short ] && echo "bench: 5 passed, 0 failed"
exit 0
