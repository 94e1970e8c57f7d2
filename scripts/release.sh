#!/bin/sh
# scripts/release.sh [--show] FOLDER [-DSETTING=VALUE...]: a season's release from its folder, in one
# command. Checks the folder, its package.ini and its signing before anything is compiled; builds in
# build/release-<folder's name> (RELEASE_BUILD_DIR names another); signs; verifies the signature
# against the certificate chain and the exe's version resource and manifest against package.ini;
# with --show, installs the exe once under Wine with a demo game folder and saves screenshots; then
# sums up. A -D setting (SIGN_KEY=..., ADDONS_WEB_HOST=...) wins over package.ini's.
# Each mistake is one line; the whole output is in the log that it names.
set -eu
usage() {
  sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
show="" folder=""
while [ $# -gt 0 ]; do
  case $1 in
  --show) show=yes ;;
  -h | --help) usage ;;
  -D* | -U*) break ;;
  *) [ -z "$folder" ] || usage; folder=$1 ;;
  esac
  shift
done
[ -n "$folder" ] || usage
# mistake LINE: the one line that stops the release.
mistake() {
  echo "release: $1" >&2
  exit 1
}
[ -d "$folder" ] || mistake "$folder is no folder; give the release folder, the one that holds db.viv and package.ini"
folder=$(realpath "$folder")
[ -z "${RELEASE_BUILD_DIR:-}" ] || RELEASE_BUILD_DIR=$(realpath -m "$RELEASE_BUILD_DIR")
cd "$(dirname "$0")/.."
for tool in cmake ninja x86_64-w64-mingw32-g++-posix osslsigncode openssl wrestool; do
  command -v "$tool" >/dev/null || mistake "$tool is missing: run scripts/install-deps.sh (as root) once"
done
build=${RELEASE_BUILD_DIR:-$PWD/build/release-$(basename "$folder")}
log=$build.log
exe=$build/app/InstallZarnik.exe
mkdir -p "$(dirname "$build")"
: >"$log"

# A build folder serves one release folder: another's cache would mix two releases.
if [ -f "$build/CMakeCache.txt" ]; then
  built_from=$(sed -n 's/^PAYLOAD_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
  [ "$built_from" = "$folder" ] || mistake "$build is the build folder of the release $built_from; \
rename this folder, or give it a build folder of its own with RELEASE_BUILD_DIR=build/<name>"
fi

# errors KIND: each "CMake KIND" message of the log as one line, without CMake's call stack.
errors() {
  awk -v kind="CMake $1" '
    index($0, kind) == 1 { if ($0 ~ /^CMake [A-Za-z]+: /) { sub(/^CMake [A-Za-z]+: /, ""); print; next }
                           grab = 1; text = ""; next }
    grab && (/^Call Stack/ || /^[^ ]/) { print text; grab = 0 }
    grab { sub(/^ +/, ""); if ($0 != "") text = text (text == "" ? "" : " ") $0; next }
    END { if (grab && text != "") print text }' "$log" | sed 's/  */ /g'
}
# stop_at STEP: the step's first error as the mistake line.
stop_at() {
  line=$(errors Error | head -n 1)
  [ -n "$line" ] || line=$(grep -m 1 -E 'error:|FAILED:' "$log" || true)
  mistake "${line:-the $1 failed} (the whole output: $log)"
}

echo "Release $folder"
echo "  build folder $build, log $log"
# The release's settings are its folder's and this command line's: none kept from an earlier run.
if ! cmake --preset win64 -B "$build" -DPAYLOAD_DIR="$folder" -USIGN_PKCS12 -USIGN_CERT -USIGN_KEY \
  -USIGN_PKCS11_MODULE -USIGN_PASSWORD_FILE -USIGN_TIMESTAMP_URL -UADDONS_WEB_HOST "$@" >>"$log" 2>&1; then
  stop_at configure
fi
errors Warning | sed 's/^/  warning: /'
echo "  checked: the folder, package.ini and the signing"

lines_before=$(wc -l <"$log")
cmake --build "$build" --target InstallZarnik >>"$log" 2>&1 || stop_at build
after=$(sha256sum "$exe")
if tail -n "+$((lines_before + 1))" "$log" | grep -q '^ninja: no work to do'; then
  echo "  built: nothing to rebuild, the exe is the one built before"
else
  echo "  built and signed"
fi

# check KEY: a value the configure noted for these checks.
check() { sed -n "s/^$1=//p" "$build/package/release-check.txt"; }
version=$(check version)
file_version=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null | sed -n 's/^ *FILEVERSION *//p' | tr -d ' \r' | tr , .)
manifest_version=$(wrestool -x -R --type=24 "$exe" 2>/dev/null |
  sed -n 's/.*name="Zarnik.InstallZarnik" version="\([^"]*\)".*/\1/p')
[ "$file_version" = "$version" ] || mistake "the exe's version resource says $file_version, package.ini's \
version is $version: build again (the log: $log)"
[ "$manifest_version" = "$version" ] || mistake "the exe's manifest says version $manifest_version, \
package.ini's version is $version: build again (the log: $log)"
echo "  version resource and manifest: $version"

chain=$(check chain)
signer="" valid_until="" signing_time="" stamped=""
if [ -n "$chain" ]; then
  # The system's CAs and the chain given: a CA's certificate verifies through its root, a test
  # certificate through itself.
  trusted=$build/package/verify-trusted.pem
  cat /etc/ssl/certs/ca-certificates.crt "$chain" >"$trusted" 2>/dev/null || cp "$chain" "$trusted"
  epoch=$(check epoch)
  timestamp=$(check timestamp)
  at_time=""
  [ -n "$timestamp" ] || [ -z "$epoch" ] || at_time="-time $epoch"
  # shellcheck disable=SC2086 # the option and its value, or nothing
  if ! osslsigncode verify -in "$exe" -CAfile "$trusted" $at_time >"$build/package/verify.log" 2>&1; then
    mistake "osslsigncode verify refuses the signature of $exe against the chain $chain: \
$(grep -m 1 -iE 'failed|error' "$build/package/verify.log" || echo 'see its output') ($build/package/verify.log)"
  fi
  echo "  signature verified: osslsigncode verify -CAfile $chain${at_time:+ $at_time}"
  signer=$(openssl x509 -in "$chain" -noout -subject -nameopt RFC2253 | sed 's/^subject=//')
  valid_until=$(date -u -d "$(openssl x509 -in "$chain" -noout -enddate | cut -d= -f2)" '+%Y-%m-%d %H:%M:%S UTC')
  signing_time=$(sed -n 's/^[[:space:]]*Signing time: //p' "$build/package/verify.log" | head -n 1)
  [ -z "$signing_time" ] || signing_time=$(date -u -d "$signing_time" '+%Y-%m-%d %H:%M:%S UTC')
  stamped="no: the signature holds until the certificate expires"
  [ -z "$timestamp" ] || stamped="yes, by the first of $timestamp that answered"
fi

shots=""
if [ -n "$show" ]; then
  shots=$build/screenshots
  echo "  shown under Wine (scripts/demo.sh, its output in $build/show.log)"
  if ! env -u DISPLAY DEMO_SHOTS="$shots" scripts/demo.sh "$exe" >"$build/show.log" 2>&1; then
    mistake "the demo install under Wine failed: $(tail -n 1 "$build/show.log") ($build/show.log)"
  fi
  [ "$(sha256sum "$exe")" = "$after" ] || mistake "the exe changed while it was shown; build again"
fi

echo "Exe:          $exe"
echo "SHA-256:      $(sha256sum "$exe" | cut -d ' ' -f 1)"
if [ -n "$chain" ]; then
  echo "Signed by:    $signer"
  echo "Valid until:  $valid_until"
  echo "Signing time: $signing_time"
  echo "Time-stamped: $stamped"
else
  echo "Signed:       no (package.ini names no key; see docs/package-makers.md, Signing)"
fi
echo "Screenshots:  ${shots:-none (scripts/release.sh --show takes them)}"
echo "Payload:      $build/payload/payload-summary.txt"
