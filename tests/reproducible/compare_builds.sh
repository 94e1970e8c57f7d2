#!/bin/sh
# compare_builds.sh SOURCE_DIR WORK_DIR TARGET EXE OBJDUMP CMAKE_ARGS...
# Configures and builds TARGET, whose output is EXE (relative to a build folder), in two fresh
# build folders and compares the two outputs byte for byte. Then it configures the second folder
# again with SOURCE_DATE_EPOCH set, builds without it, and expects that time in the PE header.
set -eu
source_dir=$1 work_dir=$2 target=$3 exe=$4 objdump=$5
shift 5
# Names of different lengths, so that no folder name or path length can hide in the output.
first=$work_dir/a second=$work_dir/second-build-folder
epoch=1700000000

# build FOLDER EPOCH CMAKE_ARGS...: configures with SOURCE_DATE_EPOCH=EPOCH ("" leaves it unset), then
# builds the target with it unset.
build() {
  folder=$1 build_epoch=$2
  shift 2
  if [ -n "$build_epoch" ]; then
    SOURCE_DATE_EPOCH=$build_epoch cmake -S "$source_dir" -B "$folder" "$@" >"$folder.log" 2>&1
  else
    env -u SOURCE_DATE_EPOCH cmake -S "$source_dir" -B "$folder" "$@" >"$folder.log" 2>&1
  fi &&
    env -u SOURCE_DATE_EPOCH cmake --build "$folder" --target "$target" >>"$folder.log" 2>&1 || {
    tail -n 40 "$folder.log" >&2
    echo "FAIL: building $target in $folder" >&2
    exit 1
  }
}

# The PE header's time stamp: the header's offset is at 0x3c, the stamp 8 bytes into it.
pe_timestamp() {
  header=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -tu4 -j $((header + 8)) -N 4 "$1" | tr -d ' '
}

rm -rf "$work_dir"
mkdir -p "$work_dir"
build "$first" "" "$@"
build "$second" "" "$@"

status=0
if ! cmp -s "$first/$exe" "$second/$exe"; then
  echo "FAIL: $exe differs between $first and $second; differing bytes (offset, octal values):" >&2
  cmp -l "$first/$exe" "$second/$exe" | head -n 20 >&2
  for folder in "$first" "$second"; do
    "$objdump" -p "$folder/$exe" >"$folder.headers" 2>&1 || true
  done
  diff "$first.headers" "$second.headers" | head -n 40 >&2 || true
  status=1
fi
stamp=$(pe_timestamp "$first/$exe")
[ "$stamp" = 0 ] || {
  echo "FAIL: without SOURCE_DATE_EPOCH the PE time stamp is $stamp, expected 0" >&2
  status=1
}

build "$second" "$epoch" "$@"
stamp=$(pe_timestamp "$second/$exe")
[ "$stamp" = "$epoch" ] || {
  echo "FAIL: configured with SOURCE_DATE_EPOCH=$epoch, the PE time stamp is $stamp" >&2
  status=1
}

[ "$status" -eq 0 ] && echo "$target: the same $(wc -c <"$first/$exe") bytes from both build folders" &&
  rm -rf "$work_dir"
exit "$status"
