#!/bin/bash
# sign_exe_outcomes.sh SOURCE_DIR WORK_DIR
# cmake/sign_exe.cmake, the signing step of a build, with a stand-in for osslsigncode, one case a row:
# a signing that succeeds replaces the exe and says "Signed: yes" in the payload summary; a signing
# that fails, and a signed exe that cannot take the unsigned one's place (the rename fails, as when a
# scanner holds the file), each fail the step, leave no exe and no "Signed: yes". Then a table of a
# token's answers, as osslsigncode prints them, each said in one line that names the setting; a PIN
# the token refused is not tried again while its file is unchanged, and a changed file is.
set -eu
source_dir=$1 work_dir=$2
rm -rf "$work_dir"
mkdir -p "$work_dir"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The stand-in signs by appending a line to a copy, and notes each call in calls.log; FAKE_SIGNING
# says how it goes instead: "answer" prints FAKE_ANSWER and fails, as osslsigncode does.
fake=$work_dir/osslsigncode
cat >"$fake" <<'FAKE'
#!/bin/sh
echo called >>"${0%/*}/calls.log"
while [ $# -gt 0 ]; do
  case $1 in
  -in) in=$2 ;;
  -out) out=$2 ;;
  esac
  shift
done
case $FAKE_SIGNING in
fails) echo "Failed to read key or certificates" >&2; exit 1 ;;
answer) printf '%b\nFailed to read key or certificates\nFailed\n' "$FAKE_ANSWER" >&2; exit 1 ;;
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

# token_answer NAME ANSWER EXPECTED: the step through a token, osslsigncode answering ANSWER, must
# fail, leave no exe and say EXPECTED on one line of its own, without osslsigncode's lines.
pin=$work_dir/pin record=$work_dir/refused-pin.sha256 module=$work_dir/module.so
key='pkcs11:token=release;object=signer;type=private' cert='pkcs11:token=release;object=signer;type=cert'
token_step() {
  local name=$1 exe=$work_dir/$1.exe
  printf 'unsigned\n' >"$exe"
  printf 'Payload:\nSigned: not yet (the build signs)\n' >"$work_dir/$name-summary.txt"
  cmake -DOSSLSIGNCODE="$fake" \
    "-DSIGN_ARGUMENTS=-h;sha256;-pkcs11module;$module;-key;${key//;/\\;};-pkcs11cert;${cert//;/\\;};-readpass;$pin" \
    -DPIN_FILE="$pin" -DREFUSED_PIN_RECORD="$record" -DEXE="$exe" -DSUMMARY_FILE="$work_dir/$name-summary.txt" \
    -DSIGNED_FILE="$work_dir/signed.txt" -P "$source_dir/cmake/sign_exe.cmake" >"$work_dir/$name.log" 2>&1
}
token_answer() {
  local name=$1 answer=$2 expected=$3
  if FAKE_SIGNING=answer FAKE_ANSWER=$answer token_step "$name"; then
    fail "$name: the step succeeded"
  fi
  [ -e "$work_dir/$name.exe" ] && fail "$name: the unsigned exe is left"
  [ "$(grep -cF -- "$expected" "$work_dir/$name.log")" = 1 ] ||
    fail "$name: the step does not say on one line: $expected; it says: $(cat "$work_dir/$name.log")"
  if grep -qE 'Failed to read key|^Failed$' "$work_dir/$name.log"; then
    fail "$name: osslsigncode's lines are shown"
  fi
}
printf '1234\n' >"$pin"
rm -f "$work_dir/calls.log"
token_answer "PIN refused" 'Login failed\nerror:430000A0:PKCS#11 module:ERR_CKR_error:PIN incorrect:p11_slot.c:208:' \
  "Signing: the token refused the PIN in $pin (SIGN_PASSWORD_FILE); a token locks after a few wrong tries"
[ "$(cat "$record")" = "$(sha256sum "$pin" | cut -d' ' -f1)" ] || fail "the refused PIN file's digest is not recorded"
calls=$(wc -l <"$work_dir/calls.log")
FAKE_SIGNING=signs token_step "PIN refused again" && fail "the step signed with the refused PIN file"
[ "$(wc -l <"$work_dir/calls.log")" = "$calls" ] || fail "the step tried the refused PIN file again"
grep -qF " Signing: not tried, the token refused the PIN in $pin (SIGN_PASSWORD_FILE) at an earlier build" \
  "$work_dir/PIN refused again.log" || fail "the step does not say why it did not try the refused PIN"
printf '5678\n' >"$pin"
FAKE_SIGNING=signs token_step "PIN changed" || fail "the step did not sign with a changed PIN file"
[ -e "$record" ] && fail "the refused PIN's record stays after a signing"
token_answer "token locked" 'error:430000A4:PKCS#11 module:ERR_CKR_error:PIN locked:p11_slot.c:208:' \
  "Signing: the token is locked after too many wrong PINs"
token_answer "not a module" "$module: invalid ELF header\nUnable to load module $module" \
  "Signing: SIGN_PKCS11_MODULE $module could not be used (invalid ELF header)"
token_answer "no token" 'No matching initialized token was found for private key' \
  "Signing: no token of SIGN_PKCS11_MODULE $module matches SIGN_KEY $key"
token_answer "no key" "The private key was not found at: $key" "Signing: the token holds no private key SIGN_KEY $key"
token_answer "no certificate" "The certificate was not found at: $cert" "Signing: SIGN_CERT $cert is not on the token"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
rm -rf "$work_dir"
echo "The signing step leaves a signed exe and says so, or no exe and says that"
