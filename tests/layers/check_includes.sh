#!/bin/sh
# tests/layers/check_includes.sh [ROOT]: fails on an include that reaches a layer above its own, or
# from the program's logic into the Win32 code. Each layer may include only these (docs/architecture.md):
#
#   platform/base    platform/base
#   platform/seams   platform/base, platform/seams
#   platform/win32   platform/base, platform/seams, platform/win32
#   install          platform/base, platform/seams, install, the release's generated headers
#   info             platform/base, platform/seams, platform/win32, info, the release's headers
#   app              all of the above, and app
#
# A quoted include names its folder from the project's root; one without a folder is a header that
# the build generates from the release's settings.
set -eu
root=${1:-$(dirname "$0")/../..}
cd "$root"

layer_of() {
  case $1 in
  platform/base/*) echo base ;;
  platform/seams/*) echo seams ;;
  platform/win32/*) echo win32 ;;
  install/*) echo install ;;
  info/*) echo info ;;
  app/*) echo app ;;
  */*) echo other ;;
  *) echo release ;;
  esac
}

may_reach() {
  case $1 in
  base) echo "base" ;;
  seams) echo "base seams" ;;
  win32) echo "base seams win32" ;;
  install) echo "base seams install release" ;;
  info) echo "base seams win32 info release" ;;
  app) echo "base seams win32 install info app release" ;;
  esac
}

refused=$(mktemp)
trap 'rm -f "$refused"' EXIT
for file in $(find platform install info app -name '*.h' -o -name '*.cpp' -o -name '*.rc' 2>/dev/null | sort); do
  from=$(layer_of "$file")
  allowed=" $(may_reach "$from") "
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | while IFS= read -r hit; do
    line=${hit%%:*}
    target=$(printf '%s\n' "$hit" | sed 's/^[^"]*"\([^"]*\)".*/\1/')
    to=$(layer_of "$target")
    case $allowed in
    *" $to "*) ;;
    *) echo "$file:$line: includes \"$target\": the $from layer may not reach $to" ;;
    esac
  done
done >"$refused"
if [ -s "$refused" ]; then
  cat "$refused"
  echo "Includes that run against the layers: $(wc -l <"$refused")"
  exit 1
fi
