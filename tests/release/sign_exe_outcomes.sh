#!/bin/bash
# sign_exe_outcomes.sh SOURCE_DIR WORK_DIR
# cmake/sign_exe.cmake, the signing step of a build, with a stand-in for osslsigncode, one case a row:
# a signing that succeeds replaces the exe and says "Signed: yes" in the payload summary; a signing
# that fails, and a signed exe that cannot take the unsigned one's place (the rename fails, as when a
# scanner holds the file), each fail the step, leave no exe and no "Signed: yes".
set -eu
source_dir=$1 work_dir=$2
rm -rf "$work_dir"
mkdir -p "$work_dir"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The stand-in signs by appending a line to a copy; FAKE_SIGNING says how it goes instead.
fake=$work_dir/osslsigncode
cat >"$fake" <<'FAKE'
#!/bin/sh
while [ $# -gt 0 ]; do
  case $1 in
  -in) in=$2 ;;
  -out) out=$2 ;;
  esac
  shift
done
case $FAKE_SIGNING in
fails) echo "Failed to read key or certificates" >&2; exit 1 ;;
rename-fails) mkdir -p "$out/held" ;;
*) { cat "$in"; echo signature; } >"$out" ;;
esac
FAKE
chmod +x "$fake"
printf 'Signed: yes, Authenticode SHA-256 with the test key\n' >"$work_dir/signed.txt"

# outcome CASE STATUS SIGNED_LINE: signs a fresh exe as CASE; the step must exit with STATUS (0 or
# not), leave the summary's Signed line as SIGNED_LINE and the exe signed (status 0) or gone.
outcome() {
  local name=$1 status=$2 line=$3 exe=$work_dir/$1.exe summary=$work_dir/$1-summary.txt
  printf 'unsigned\n' >"$exe"
  printf 'Payload:\n  db.viv\nSigned: not yet (the build signs)\nlast line\n' >"$summary"
  if FAKE_SIGNING=$name cmake -DOSSLSIGNCODE="$fake" "-DSIGN_ARGUMENTS=-h;sha256" -DEXE="$exe" \
    -DSUMMARY_FILE="$summary" -DSIGNED_FILE="$work_dir/signed.txt" \
    -P "$source_dir/cmake/sign_exe.cmake" >"$work_dir/$name.log" 2>&1; then
    [ "$status" = 0 ] || fail "$name: the step succeeded"
    [ "$(cat "$exe" 2>/dev/null)" = "$(printf 'unsigned\nsignature')" ] || fail "$name: the exe is not the signed one"
  else
    [ "$status" = 0 ] && fail "$name: the step failed: $(cat "$work_dir/$name.log")"
    [ -e "$exe" ] && fail "$name: the unsigned exe is left"
  fi
  [ "$(grep '^Signed:' "$summary")" = "$line" ] || fail "$name: the summary says \"$(grep '^Signed:' "$summary")\""
  [ "$(sed -n '1p;2p;4p' "$summary")" = "$(printf 'Payload:\n  db.viv\nlast line')" ] ||
    fail "$name: the summary's other lines changed"
}

failed_line="Signed: no, the signing failed and the unsigned exe was removed (see the build's output)"
outcome signs 0 "Signed: yes, Authenticode SHA-256 with the test key"
outcome fails 1 "$failed_line"
outcome rename-fails 1 "$failed_line"
grep -q "could not take the place of" "$work_dir/rename-fails.log" || fail "rename-fails: the step does not say why"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
rm -rf "$work_dir"
echo "The signing step leaves a signed exe and says so, or no exe and says that"
