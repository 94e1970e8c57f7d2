#!/bin/bash
# configure_errors.sh SOURCE_DIR WORK_DIR CMAKE_ARGS...
# A table of bad release folders: each stops the configure with its message, which names the file
# and the line, and leaves no build behind. Then a table of signing settings that cannot sign, each
# stopped with its reason before any build. One build folder serves every case, so the compiler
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
  configure_fails "$name" "${expected//@/$folder}" "$folder.log" -DPAYLOAD_DIR="$folder"
}

# configure_fails NAME EXPECTED LOG CMAKE_ARGS...: configuring with CMAKE_ARGS must fail and say
# EXPECTED; the output goes to LOG.
configure_fails() {
  local name=$1 expected=$2 log=$3
  shift 3
  if cmake -S "$source_dir" -B "$build" "${cmake_args[@]}" "$@" >"$log" 2>&1; then
    echo "FAIL: $name: the configure succeeded" >&2
    failures=$((failures + 1))
  elif ! tr -s ' \n' '  ' <"$log" | grep -qF -- "$expected"; then
    # (CMake wraps a message's words over lines; the comparison joins them.)
    echo "FAIL: $name: expected \"$expected\" in the configure's output:" >&2
    grep -A8 'CMake Error' "$log" >&2 || tail -n 20 "$log" >&2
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

# bad_signing NAME EXPECTED CMAKE_ARGS...: the stand-ins' release signed with CMAKE_ARGS, every
# other signing setting cleared; the configure must fail and say EXPECTED, in which @ stands for
# the folder of the signing files.
signing=$work_dir/signing
mkdir -p "$signing"
for file in module.so signer.pem signer.key signer.p12 pin; do
  printf '%s\n' "$file" >"$signing/$file"
done
key_uri='pkcs11:token=release;object=signer;type=private'
bad_signing() {
  local name=$1 expected=$2
  shift 2
  configure_fails "$name" "${expected//@/$signing}" "$signing/$(printf '%s' "$name" | tr -c 'a-zA-Z0-9' '-').log" \
    -DPAYLOAD_DIR= -DSIGN_PKCS12= -DSIGN_CERT= -DSIGN_KEY= -DSIGN_PKCS11_MODULE= -DSIGN_PASSWORD_FILE= \
    -USIGN_PKCS11_ENGINE "$@"
}
token=("-DSIGN_PKCS11_MODULE=$signing/module.so" "-DSIGN_CERT=$signing/signer.pem" "-DSIGN_PASSWORD_FILE=$signing/pin")

bad_signing "module missing" 'Signing: @/missing.so does not exist' "${token[@]}" \
  "-DSIGN_PKCS11_MODULE=$signing/missing.so" "-DSIGN_KEY=$key_uri"
bad_signing "key a file with the module" "with SIGN_PKCS11_MODULE, SIGN_KEY is the key's pkcs11: URI" \
  "${token[@]}" "-DSIGN_KEY=$signing/signer.key"
bad_signing "key URI without the module" "SIGN_KEY is a pkcs11: URI, which needs SIGN_PKCS11_MODULE" \
  "-DSIGN_CERT=$signing/signer.pem" "-DSIGN_KEY=$key_uri"
bad_signing "key URI with a PIN" 'SIGN_KEY carries a PIN (pin-value=)' "${token[@]}" \
  "-DSIGN_KEY=$key_uri?pin-value=P1n-in-Ur1"
grep -qF 'P1n-in-Ur1' "$build/CMakeCache.txt" && {
  echo "FAIL: the refused URI's PIN is kept in the cache" >&2
  failures=$((failures + 1))
}
bad_signing "certificate URI with a PIN" 'SIGN_CERT carries a PIN (pin-value=)' "${token[@]}" \
  "-DSIGN_CERT=pkcs11:token=release;object=signer;type=cert;pin-value=4321" "-DSIGN_KEY=$key_uri"
bad_signing "PKCS#12 and the module" 'set SIGN_PKCS12, or SIGN_CERT and SIGN_KEY (with SIGN_PKCS11_MODULE' \
  "${token[@]}" "-DSIGN_KEY=$key_uri" "-DSIGN_PKCS12=$signing/signer.p12"
bad_signing "module without a PIN file" 'SIGN_PKCS11_MODULE needs SIGN_PASSWORD_FILE' "${token[@]}" \
  -DSIGN_PASSWORD_FILE= "-DSIGN_KEY=$key_uri"
bad_signing "pkcs11 engine missing" "needs OpenSSL's pkcs11 engine (pkcs11.so; Debian's package libengine-pkcs11-openssl" \
  "${token[@]}" "-DSIGN_KEY=$key_uri" "-DSIGN_PKCS11_ENGINE=$signing/no-engine.so"

[ -e "$build/build.ninja" ] && {
  echo "FAIL: a failed configure generated $build/build.ninja" >&2
  failures=$((failures + 1))
}
if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed" >&2
  exit 1
fi
rm -rf "$work_dir"
echo "Every bad release folder and signing setting stops the configure with its message"
