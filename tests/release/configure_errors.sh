#!/bin/bash
# configure_errors.sh SOURCE_DIR WORK_DIR CMAKE_ARGS...
# A table of bad release folders: each stops the configure with its message, which names the file
# and the line, and leaves no build behind. One build folder serves every case, so the compiler
# checks run once; no case ever generates it.
set -eu
source_dir=$1 work_dir=$2
shift 2
cmake_args=("$@")
failures=0
rm -rf "$work_dir"
mkdir -p "$work_dir"
build=$work_dir/build

# bad_folder NAME EXPECTED FILE CONTENT [FILE CONTENT]...: a release folder with the package's
# files and each FILE made from its CONTENT (a printf format); configuring from it must fail and say
# EXPECTED, in which @ stands for the folder.
bad_folder() {
  local name=$1 expected=$2 folder
  shift 2
  folder=$work_dir/$(printf '%s' "$name" | tr -c 'a-zA-Z0-9' '-')
  mkdir -p "$folder"
  for package_file in db.viv exhibition.exh exhibition.exha.tdb genbhnhl.exe gfxpak.exe IMPBIG.EXE; do
    printf 'package file %s\n' "$package_file" >"$folder/$package_file"
  done
  while [ $# -gt 0 ]; do
    # shellcheck disable=SC2059 # the content is the format
    printf "$2" >"$folder/$1"
    shift 2
  done
  expected=${expected//@/$folder}
  if cmake -S "$source_dir" -B "$build" "${cmake_args[@]}" -DPAYLOAD_DIR="$folder" >"$folder.log" 2>&1; then
    echo "FAIL: $name: the configure succeeded" >&2
    failures=$((failures + 1))
  elif ! tr -s ' \n' '  ' <"$folder.log" | grep -qF -- "$expected"; then
    # (CMake wraps a message's words over lines; the comparison joins them.)
    echo "FAIL: $name: expected \"$expected\" in the configure's output:" >&2
    grep -A8 'CMake Error' "$folder.log" >&2 || tail -n 20 "$folder.log" >&2
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

bad_folder "unknown key" '@/package.ini:3: unknown key "colour"' \
  package.ini '# settings\ncaption = Roster\ncolour = red\n'
bad_folder "line without =" '@/package.ini:1: expected "key = value", got "caption Roster"' \
  package.ini 'caption Roster\r\n'
bad_folder "key set twice" '@/package.ini:2: version is set twice (first at @/package.ini:1)' \
  package.ini 'version = 1.0.0.1\nversion = 1.0.0.2\n'
bad_folder "version of three numbers" '@/package.ini:1: version "1.0.0" is not four numbers' \
  package.ini 'version = 1.0.0\n'
bad_folder "version with a letter" '@/package.ini:1: version "1.0.0.b" is not four numbers' \
  package.ini 'version = 1.0.0.b\n'
bad_folder "version above 65535" '@/package.ini:2: version "1.0.65536.0": 65536 is above 65535' \
  package.ini '\nversion = 1.0.65536.0\n'
bad_folder "version with leading zeros above 65535" \
  '@/package.ini:1: version "1.0.0.000070000": 70000 is above 65535' package.ini 'version = 1.0.0.000070000\n'
bad_folder "notes file missing" '@/package.ini:1: the notes file "season.rtf" is missing' \
  package.ini 'notes = season.rtf\n'
bad_folder "notes not RTF" '@/package.ini:2: the notes file @/season.txt does not start with {\rtf' \
  package.ini 'caption = Roster\nnotes = season.txt\n' season.txt 'Season notes\n'
bad_folder "caption empty" '@/package.ini:1: the caption is empty' package.ini 'caption =   \n'
bad_folder "caption with a tab" '@/package.ini:1: the caption holds a control character' \
  package.ini 'caption = Roster\t2025\n'
bad_folder "web host with a path" '@/package.ini:1: web_host "example.net/roster" is not a host name' \
  package.ini 'web_host = example.net/roster\n'
bad_folder "script not ASCII" '@/BHimport23.bat:2: byte 0xe9 is not ASCII' \
  BHimport23.bat '@echo off\r\necho Zarn\351k\r\n'
bad_folder "script with a CR alone" '@/addon_installer23.bat:3: a CR without its LF' \
  addon_installer23.bat '@echo off\r\necho one\r\necho two\recho three\r\n'
bad_folder "script with a NUL" '@/BHimport23.bat:2: a NUL byte' BHimport23.bat '@echo off\r\necho \000\r\n'

[ -e "$build/build.ninja" ] && {
  echo "FAIL: a failed configure generated $build/build.ninja" >&2
  failures=$((failures + 1))
}
if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed" >&2
  exit 1
fi
rm -rf "$work_dir"
echo "Every bad release folder stops the configure with its message"
