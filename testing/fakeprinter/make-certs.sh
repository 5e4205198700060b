#!/usr/bin/env bash
# Makes the fake printer's certificates in DIR for ADDRESS:
#   ca.pem            the test CA the library is told to trust
#   server.pem/.key   ADDRESS, signed by the test CA
#   other.pem/.key    another address (127.0.0.254), signed by the test CA
#   rogue.pem/.key    ADDRESS, signed by a CA nobody trusts
# EC keys keep this well under a second.
set -euo pipefail
dir=$1
address=$2
cd "$dir"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }
ca() {
  key "$1.key"
  openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 2 -subj "/CN=$1 test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
leaf() {  # name ca ip
  key "$1.key"
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$3" 2>/dev/null
  printf 'subjectAltName=IP:%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$3" >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 2 \
    -extfile "$1.ext" 2>/dev/null
}
ca ca
ca rogueca
leaf server ca "$address"
leaf other ca 127.0.0.254
leaf rogue rogueca "$address"
