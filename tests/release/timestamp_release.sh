#!/bin/bash
# timestamp_release.sh SOURCE_DIR WORK_DIR EXE
# Time stamps on the installer EXE, from a local RFC 3161 server of the test's own (tests/release/
# tsa_server.py, OpenSSL's ts answering). The build's signing step (cmake/sign_exe.cmake) given a list
# whose first server refuses: it asks that one a few times, then the second, and the exe verifies
# with its time stamp. Then the two-step release: the reproducible exe signed without a time stamp,
# then exactly those bytes time-stamped by cmake/timestamp_exe.cmake, which changes the signature
# only. A list of servers that all refuse fails the step and leaves no exe.
set -euo pipefail
source_dir=$1 work_dir=$2 exe=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
rm -rf "$work_dir"
mkdir -p "$work_dir/tsa"
cd "$work_dir"

# The signer, and the time-stamp authority with its certificate for time stamping only.
openssl req -x509 -newkey rsa:2048 -nodes -keyout signer.key -out signer.pem -days 2 \
  -subj "/CN=InstallZarnik test signer" -addext extendedKeyUsage=codeSigning >/dev/null 2>&1
openssl req -x509 -newkey rsa:2048 -nodes -keyout tsa/tsa.key -out tsa/tsa.pem -days 2 \
  -subj "/CN=InstallZarnik test TSA" -addext "extendedKeyUsage=critical,timeStamping" >/dev/null 2>&1
echo 01 >tsa/serial
cat >tsa/ts.cnf <<EOF
[ tsa ]
default_tsa = test_tsa
[ test_tsa ]
serial = $work_dir/tsa/serial
signer_cert = $work_dir/tsa/tsa.pem
signer_key = $work_dir/tsa/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512, sha1
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
epoch=$(date -d "$(openssl x509 -noout -startdate -in signer.pem | cut -d= -f2)" +%s)

python3 "$source_dir/tests/release/tsa_server.py" tsa/port tsa/requests.log tsa/ts.cnf &
server=$!
trap 'kill $server' EXIT
for _ in $(seq 50); do
  [ -s tsa/port ] && break
  sleep 0.1
done
url=http://127.0.0.1:$(cat tsa/port)

# sign NAME URLS: EXE signed as the build signs it, into NAME.exe, its output in NAME.log.
sign() {
  local name=$1 urls=$2
  cp "$exe" "$name.exe"
  printf 'Payload\nSigned: not yet\n' >"$name-summary.txt"
  printf 'Signed: yes, test\n' >signed.txt
  cmake -DOSSLSIGNCODE="$(command -v osslsigncode)" \
    "-DSIGN_ARGUMENTS=-h;sha256;-n;InstallZarnik;-i;https://example.org/ZarnikAddons;-certs;$work_dir/signer.pem;-key;$work_dir/signer.key;-time;$epoch" \
    "-DTIMESTAMP_URLS=$urls" -DEXE="$work_dir/$name.exe" -DSUMMARY_FILE="$work_dir/$name-summary.txt" \
    -DSIGNED_FILE="$work_dir/signed.txt" -P "$source_dir/cmake/sign_exe.cmake" >"$name.log" 2>&1
}

# verified EXE: osslsigncode's verify, with the signer and the time-stamp authority as the CAs.
verified() {
  osslsigncode verify -CAfile signer.pem -TSA-CAfile tsa/tsa.pem -in "$1" 2>&1
}

# The list, the first refusing.
sign listed "$url/refuse;$url/tsa" || fail "signing with a list of servers failed: $(cat listed.log)"
[ "$(grep -c '^/refuse$' tsa/requests.log)" = 3 ] || fail "the refusing server was not asked three times"
[ "$(grep -c '^/tsa$' tsa/requests.log)" = 1 ] || fail "the second server was not asked once"
output=$(verified listed.exe) || fail "the time-stamped exe does not verify: $output"
for line in "Timestamp Server Signature verification: ok" "Signature verification: ok"; do
  grep -qF -- "$line" <<<"$output" || fail "osslsigncode verify does not show: $line"
done

# All refusing: the step fails, and no exe is left to ship unstamped.
sign refused "$url/refuse;$url/refuse-too" && fail "signing succeeded with no server answering"
[ -e refused.exe ] && fail "a failed time stamp left the exe"
grep -qF "no time-stamp server of SIGN_TIMESTAMP_URL answered" refused.log ||
  fail "the failed time stamp does not say so: $(cat refused.log)"

# The two-step release: the checked exe's bytes, time-stamped into another file.
sign checked "" || fail "signing without a time stamp failed: $(cat checked.log)"
checked_digest=$(sha256sum <checked.exe)
cmake -DEXE="$work_dir/checked.exe" -DOUT="$work_dir/stamped.exe" "-DTIMESTAMP_URLS=$url/refuse;$url/tsa" \
  -P "$source_dir/cmake/timestamp_exe.cmake" >stamped.log 2>&1 || fail "the second step failed: $(cat stamped.log)"
[ "$(sha256sum <checked.exe)" = "$checked_digest" ] || fail "the second step changed the checked exe"
verified stamped.exe | grep -qF "Timestamp Server Signature verification: ok" ||
  fail "the stamped exe does not verify with its time stamp"
for name in checked stamped; do
  osslsigncode remove-signature -in "$name.exe" -out "$name-image.exe" >/dev/null
done
cmp -s checked-image.exe stamped-image.exe || fail "the stamped exe's image differs from the checked one's"
cmp -s checked.exe stamped.exe && fail "the stamped exe is the checked one, without a time stamp"
signature_value() {
  rm -f "$1.p7"
  osslsigncode extract-signature -in "$1" -out "$1.p7" >/dev/null
  openssl pkcs7 -inform DER -in "$1.p7" -print -noout | sed -n '/enc_digest:/,/unauth_attr:/p'
}
checked_value=$(signature_value checked.exe)
if [ -z "$checked_value" ] || [ "$checked_value" != "$(signature_value stamped.exe)" ]; then
  fail "the stamped exe's signature value differs from the checked one's"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
cd /
rm -rf "$work_dir"
echo "Time stamps from a list of servers, and the two-step release, leave the image and the signature as signed"
