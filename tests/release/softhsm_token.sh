# shellcheck shell=bash
# Sourced: softhsm_token FOLDER LABEL PIN KEY CERT makes, in FOLDER, a SoftHSM2 token of its own
# (SOFTHSM2_CONF is exported to it) labelled LABEL with the PIN PIN, holding the private key KEY and
# the certificate CERT (PEM files) under the label "signer" and the ID 01. Sets softhsm_module.
softhsm_module=/usr/lib/softhsm/libsofthsm2.so # Debian's softhsm2

softhsm_token() {
  local folder=$1 label=$2 pin=$3 key=$4 cert=$5
  export SOFTHSM2_CONF=$folder/softhsm2.conf
  mkdir -p "$folder/tokens"
  printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$folder/tokens" \
    >"$SOFTHSM2_CONF"
  {
    softhsm2-util --init-token --free --label "$label" --pin "$pin" --so-pin "$pin"
    openssl pkcs8 -topk8 -nocrypt -in "$key" -out "$folder/signer.pk8"
    softhsm2-util --import "$folder/signer.pk8" --token "$label" --label signer --id 01 --pin "$pin"
    openssl x509 -in "$cert" -outform DER -out "$folder/signer.der"
    pkcs11-tool --module "$softhsm_module" --token-label "$label" --login --pin "$pin" \
      --write-object "$folder/signer.der" --type cert --id 01 --label signer
  } >"$folder/token.log" 2>&1 || {
    cat "$folder/token.log" >&2
    echo "FAIL: making the SoftHSM2 token" >&2
    exit 1
  }
  rm "$folder/signer.pk8"
}
