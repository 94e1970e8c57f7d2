#!/bin/sh
# tests/layers/refuses_planted_includes.sh: check_includes.sh, run on a small tree with one include of
# each kind planted, names every one that runs against the layers and none that does not.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# file | include: the first six run against the layers
while IFS='|' read -r file include; do
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include "%s"\n' "$include" >>"$tree/$file"
done <<'TABLE'
install/run.cpp|platform/win32/files/win32_output_file.h
platform/seams/system.h|install/run.h
platform/base/text.h|platform/seams/system.h
platform/win32/window.cpp|app/main_window/form1.h
platform/base/title.h|package_settings.h
info/notes.cpp|install/run.h
install/run.cpp|platform/seams/system.h
platform/win32/window.cpp|platform/base/text.h
app/main.cpp|install/run.h
app/main.cpp|platform/win32/files/win32_output_file.h
TABLE

if out=$("$here/check_includes.sh" "$tree"); then
  echo "FAIL: the planted includes passed"
  exit 1
fi
printf '%s\n' "$out"
status=0
for expected in \
  'install/run.cpp:1: includes "platform/win32/files/win32_output_file.h": the install layer may not reach win32' \
  'platform/seams/system.h:1: includes "install/run.h": the seams layer may not reach install' \
  'platform/base/text.h:1: includes "platform/seams/system.h": the base layer may not reach seams' \
  'platform/win32/window.cpp:1: includes "app/main_window/form1.h": the win32 layer may not reach app' \
  'platform/base/title.h:1: includes "package_settings.h": the base layer may not reach release' \
  'info/notes.cpp:1: includes "install/run.h": the info layer may not reach install' \
  'Includes that run against the layers: 6'; do
  case $out in
  *"$expected"*) ;;
  *) echo "FAIL: not named: $expected"; status=1 ;;
  esac
done
exit $status
