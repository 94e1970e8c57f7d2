#!/bin/sh
# check_exe.sh EXE PE32|PE32+ PAYLOAD_FILES OBJDUMP WINDRES VERSION
# What Windows and the user's tools see in the installer without running it. VERSION (a.b.c.d) is the
# release's, for the version resource and the manifest.
set -eu
exe=$1 pe_kind=$2 payload_files=$3 objdump=$4 windres=$5 version=$6
version_numbers=$(printf '%s' "$version" | sed 's/\./, */g')
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The payload: each catalogue file under its resource name (the file name without its last
# four characters, upper-cased), byte for byte.
while IFS="$(printf '\t')" read -r resource name path; do
  derived=$(printf '%s' "${name%????}" | tr a-z A-Z)
  [ "$resource" = "$derived" ] || fail "resources.list binds $name to $resource, not $derived"
  if ! wrestool -x -R --type=10 --name="$resource" "$exe" >"$work/resource" 2>/dev/null || [ ! -s "$work/resource" ]; then
    fail "no RCDATA resource $resource"
  elif ! cmp -s "$work/resource" "$path"; then
    fail "RCDATA $resource differs from $path"
  else
    echo "RCDATA $resource = $name ($(wc -c <"$path") bytes)"
  fi
done <"$payload_files"

# The manifest: run as whoever starts it, DPI awareness, common controls 6, and no long-path awareness.
wrestool -x -R --type=24 "$exe" >"$work/manifest" 2>/dev/null || true
manifest=$(tr -d '\r\n' <"$work/manifest" | tr -s ' \t' '  ')
[ -n "$manifest" ] || fail "no manifest"
expect_in_manifest() {
  printf '%s' "$manifest" | grep -Eq "$2" || fail "manifest: $1"
}
expect_in_manifest "asInvoker" 'requestedExecutionLevel[^>]*level="asInvoker"'
expect_in_manifest "DPI-aware" '<([a-zA-Z0-9]+:)?dpiAware[^>]*>[ ]*(true|true/pm|per monitor)[ ]*<'
expect_in_manifest "Common-Controls 6.0.0.0" \
  'assemblyIdentity[^>]*name="Microsoft.Windows.Common-Controls"[^>]*version="6.0.0.0"|assemblyIdentity[^>]*version="6.0.0.0"[^>]*name="Microsoft.Windows.Common-Controls"'
expect_in_manifest "the program's identity at version $version" \
  "assemblyIdentity type=\"win32\" name=\"Zarnik.InstallZarnik\" version=\"$version\""
if printf '%s' "$manifest" | grep -Eiq 'longPathAware[^>]*>[ ]*true'; then
  fail "manifest: long-path aware"
fi

# The version resource: the release's file and product version, Czech with code page 1252, other
# strings empty.
"$windres" -i "$exe" -O rc 2>/dev/null | sed -n '/VERSIONINFO/,/^END/p' | tr -d '\r' >"$work/version.rc"
for field in FILEVERSION PRODUCTVERSION; do
  grep -Eq "^ *$field[ ]+$version_numbers\$" "$work/version.rc" || fail "$field is not $version"
done
grep -Eiq 'VALUE "Translation", 0x0?405, 1252$' "$work/version.rc" || fail "Translation is not 0x0405/1252"
if grep -q 'BLOCK "StringFileInfo"' "$work/version.rc"; then
  grep -Eiq 'BLOCK "040504e4"' "$work/version.rc" || fail "the version strings are not in block 040504E4"
  grep 'VALUE "' "$work/version.rc" | grep -v '"Translation"' | while read -r line; do
    case $line in
    "VALUE \"FileVersion\", \"$version"'"'*) ;;
    *'", ""' | *'", "\000"') ;;
    *) echo "FAIL: version string not empty: $line" >&2 && exit 1 ;;
    esac
  done || failures=$((failures + 1))
fi
[ -s "$work/version.rc" ] && sed 's/^/  /' "$work/version.rc"

# The PE kind of the architecture.
format=$("$objdump" -f "$exe" | sed -n 's/.*file format //p')
case $pe_kind in
PE32+) expected_format=pei-x86-64 magic=020b ;;
*) expected_format=pei-i386 magic=010b ;;
esac
[ "$format" = "$expected_format" ] || fail "file format $format, expected $expected_format"
"$objdump" -p "$exe" | grep -Eq "^Magic[[:space:]]+$magic" || fail "optional header magic is not $magic ($pe_kind)"

# Imports: only DLLs that the window needs to show and that Windows always takes from system32; every
# other system DLL is bound at first use through the program's loader (platform/win32/base/win32_late_bound.h),
# so that it costs the start nothing. No runtime DLL of the compiler.
"$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r' | tr 'A-Z' 'a-z' | sort -u >"$work/imports"
echo "Imports: $(tr '\n' ' ' <"$work/imports")"
allowed=" kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll "
while read -r dll; do
  case $allowed in
  *" $dll "*) ;;
  *) fail "imports $dll, which the window does not need to show or Windows does not always take from system32" ;;
  esac
done <"$work/imports"
for dll in comctl32.dll msftedit.dll riched20.dll gdiplus.dll uxtheme.dll msimg32.dll version.dll \
  shell32.dll ole32.dll oleaut32.dll userenv.dll wtsapi32.dll bcrypt.dll; do
  grep -qx "$dll" "$work/imports" && fail "imports $dll statically"
done
grep -Eq '^(libstdc\+\+|libgcc|libwinpthread)' "$work/imports" && fail "needs a compiler runtime DLL"

# The loader finds the imports and the runtime's thread-local data through the PE directories,
# whichever sections hold them (cmake/merged_sections.cmake): the import table must be found and
# name kernel32.dll, and the TLS directory must be set.
grep -qx kernel32.dll "$work/imports" || fail "the import directory names no kernel32.dll"
"$objdump" -p "$exe" | grep -Eq '^Entry 9 0*[1-9a-f][0-9a-f]* [0-9a-f]+ Thread Storage Directory' ||
  fail "no TLS directory"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "All checks passed: $exe"
