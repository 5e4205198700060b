#!/usr/bin/env bash
# Makes the fake printer's certificates in DIR for ADDRESS:
#   ca.pem            the test CA the library is told to trust
#   server.pem/.key   ADDRESS, signed by the test CA
#   other.pem/.key    another address (127.0.0.254), signed by the test CA
#   rogue.pem/.key    ADDRESS, signed by a CA nobody trusts
# or, given a range FIRST-LAST (127.1.x.y, inclusive), for the many-address
# fake:
#   ca.pem/.key       the test CA
#   range.pem/.key    one certificate whose subjectAltName lists every address
#                     of the range, signed by the test CA
#   sign.key          an RSA key (PKCS #1 PEM) the fake signs its signed trees
#                     with: 1024 bits, as the fake signs in pure Python, where
#                     a 2048-bit signature holds its event loop about 10 ms
#   sign.pub          its public half in the "SignatureKeyV1" form: Base64 of
#                     the DER SubjectPublicKeyInfo, lines of 64 characters
#                     ended by CR LF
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
leaf() {  # name ca ip [subjectAltName]
  key "$1.key"
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$3" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "${4:-IP:$3}" >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 2 \
    -extfile "$1.ext" 2>/dev/null
}
number() { local IFS=.; set -- $1; echo $((($1 << 24) + ($2 << 16) + ($3 << 8) + $4)); }
dotted() { echo "$(($1 >> 24 & 255)).$(($1 >> 16 & 255)).$(($1 >> 8 & 255)).$(($1 & 255))"; }
if [[ $address == *-* ]]; then
  first=$(number "${address%-*}")
  last=$(number "${address#*-}")
  if ((first >> 16 != 0x7F01 || last >> 16 != 0x7F01 || first > last)); then
    echo "the range must lie within 127.1.0.0/16: $address" >&2
    exit 2
  fi
  names=""
  for ((n = first; n <= last; n++)); do
    names+="${names:+,}IP:$(dotted "$n")"
  done
  ca ca
  leaf range ca "$(dotted "$first")" "$names"
  openssl genrsa -traditional -out sign.key 1024 2>/dev/null
  openssl rsa -in sign.key -pubout -outform DER 2>/dev/null | base64 -w64 | sed 's/$/\r/' >sign.pub
  exit 0
fi
ca ca
ca rogueca
leaf server ca "$address"
leaf other ca 127.0.0.254
leaf rogue rogueca "$address"
