#!/bin/sh
# large_payload_build.sh SOURCE_DIR BUILD_DIR STANDIN_DIR MIB CMAKE_ARGS...
# The installer again, in a build folder of its own, with the stand-ins of STANDIN_DIR and db.viv
# replaced by MIB MiB of random bytes: large enough that writing it takes a while under Wine. The
# bytes are made once; a later run rebuilds only what changed.
set -eu
source_dir=$1 build_dir=$2 standin_dir=$3 mib=$4
shift 4
payload=$build_dir-payload
mkdir -p "$payload"
for name in exhibition.exh exhibition.exha.tdb genbhnhl.exe gfxpak.exe IMPBIG.EXE; do
  cmp -s "$standin_dir/$name" "$payload/$name" || cp "$standin_dir/$name" "$payload/$name"
done
if [ "$(stat -c %s "$payload/db.viv" 2>/dev/null || echo 0)" != $((mib << 20)) ]; then
  head -c $((mib << 20)) /dev/urandom >"$payload/db.viv"
fi
log=$build_dir.log
if ! { cmake -S "$source_dir" -B "$build_dir" "$@" -DPAYLOAD_DIR="$payload" &&
  cmake --build "$build_dir" --target InstallZarnik; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "FAIL: building the installer with a $mib MiB db.viv in $build_dir" >&2
  exit 1
fi
echo "Built $build_dir/app/InstallZarnik.exe with a $mib MiB db.viv"
