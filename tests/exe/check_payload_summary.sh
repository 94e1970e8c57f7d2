#!/bin/sh
# check_payload_summary.sh SOURCE_DIR WORK_DIR CMAKE_ARGS...
# A build without PAYLOAD_DIR warns at configure time and marks the stand-ins in its payload summary;
# a build with one does neither, unless the folder holds copies of stand-ins, which are known by their
# bytes. Each case builds only the summary; the last reuses the folder of the one before.
set -eu
source_dir=$1 work_dir=$2
shift 2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
rm -rf "$work_dir"
mkdir -p "$work_dir/package"
for name in db.viv exhibition.exh exhibition.exha.tdb genbhnhl.exe gfxpak.exe IMPBIG.EXE; do
  printf 'package file %s\n' "$name" >"$work_dir/package/$name"
done

# summarise CASE BUILD CMAKE_ARGS...: configures and builds the summary in the folder BUILD, the
# configure's output in CASE.log, the summary in CASE.txt.
summarise() {
  name=$1 build=$work_dir/$2
  shift 2
  cmake -S "$source_dir" -B "$build" "$@" >"$work_dir/$name.log" 2>&1 &&
    cmake --build "$build" --target payload_summary >>"$work_dir/$name.build.log" 2>&1 || {
    tail -n 40 "$work_dir/$name.log" "$work_dir/$name.build.log" >&2
    echo "FAIL: configuring or summarising $name" >&2
    exit 1
  }
  cp "$build/payload/payload-summary.txt" "$work_dir/$name.txt"
}

summarise standins standins "$@" -DPAYLOAD_DIR=
grep -A2 'CMake Warning' "$work_dir/standins.log" | grep -q 'PAYLOAD_DIR' ||
  fail "no configure warning naming PAYLOAD_DIR without it"
for name in db.viv exhibition.exh exhibition.exha.tdb genbhnhl.exe gfxpak.exe IMPBIG.EXE; do
  grep -q "^  $name -> .*STAND-IN" "$work_dir/standins.txt" || fail "$name is not marked as a stand-in"
done
grep -E '^  (addon_installer23|BHimport23)\.bat -> .*STAND-IN' "$work_dir/standins.txt" &&
  fail "a script of the project is marked as a stand-in"

summarise package package "$@" -DPAYLOAD_DIR="$work_dir/package"
grep -q 'PAYLOAD_DIR is not set' "$work_dir/package.log" && fail "the stand-in warning with PAYLOAD_DIR set"
grep -q 'STAND-IN\|Stand-ins' "$work_dir/package.txt" && fail "stand-ins marked in a build with PAYLOAD_DIR"
grep -q "^  db.viv -> DB, " "$work_dir/package.txt" || fail "db.viv missing from the summary with PAYLOAD_DIR"

# A package folder with a stand-in tool built here and a stand-in data file: marked, and warned of.
cp -r "$work_dir/package" "$work_dir/copies"
cp "$work_dir/standins/payload/standins/gfxpak.exe" "$source_dir/payload/standins/db.viv" "$work_dir/copies/"
summarise copies package -DPAYLOAD_DIR="$work_dir/copies"
grep -A3 'CMake Warning' "$work_dir/copies.log" | grep -q "holds the project's stand-ins, recognised by their bytes" ||
  fail "no configure warning of the copies of stand-ins"
for copy in "gfxpak.exe (a stand-in tool)" "db.viv (the stand-in db.viv)"; do
  grep -qF "$work_dir/copies/$copy" "$work_dir/copies.log" || fail "the configure's warning does not name $copy"
  grep -q "^  ${copy%% *} -> .*STAND-IN" "$work_dir/copies.txt" || fail "the copy of the stand-in ${copy%% *} is not marked"
done
[ "$(grep -c 'STAND-IN' "$work_dir/copies.txt")" = 2 ] || fail "not just the two copies of stand-ins are marked"

sed 's/^/  /' "$work_dir/standins.txt"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "The payload summary marks the stand-ins, and copies of them in a package folder, by their bytes"
