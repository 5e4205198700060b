#!/usr/bin/env bash
# Looks for the tests' secrets (tests/support/TestSecrets.h: every
# `constexpr const char* kName = "text";` there but the user name kUser: the
# passwords, the token prefix and the communities) in what the tests captured
# and logged: each raw, percent-encoded and in Base64 (each k...Password also
# as user:password, the form of a basic Authorization header). Every find is
# printed as FILE:LINE: and what was found, and fails the scan.
#
# Usage: secret-scan.sh [--require] PATH...
#   PATH: files, or folders whose files are all scanned (the capture folder
#   of ctest's ZVTL_CAPTURE_DIR, ctest's output log).
#   --require: also fail unless a REST client message (a rest-*.log capture)
#   and an SNMP line ("(SNMP  )") were among them, so that a whole-suite scan
#   cannot pass on nothing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
secrets_header="$here/../support/TestSecrets.h"
require=0
if [ "${1:-}" = --require ]; then
  require=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--require] PATH..." >&2
  exit 2
fi

# name<TAB>text of every constant, the text's \" and \\ unescaped.
constants=$(sed -n 's/^constexpr const char\* \(k[A-Za-z0-9]*\) = "\(.*\)";$/\1\t\2/p' "$secrets_header" |
  sed 's/\\"/"/g; s/\\\\/\\/g')
secret() {
  awk -F'\t' -v name="$1" '$1 == name { print $2 }' <<<"$constants"
}
user=$(secret kUser)
if [ -z "$user" ] || [ -z "$(secret kPassword)" ] || [ -z "$(secret kTokenPrefix)" ] ||
  [ -z "$(secret kCommunity)" ]; then
  echo "secret scan: cannot read the secrets from $secrets_header" >&2
  exit 2
fi

percent() {
  local text=$1 out="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
      [A-Za-z0-9._~-]) out+=$c ;;
      *) out+=$(printf '%%%02X' "'$c") ;;
    esac
  done
  printf '%s' "$out"
}
base64_of() {
  printf '%s' "$1" | base64 -w0 | tr -d '='
}

# name and text of each pattern; the percent form only where it differs.
patterns=()
add() {
  patterns+=("$1" "$2")
  local encoded
  encoded=$(percent "$2")
  [ "$encoded" = "$2" ] || patterns+=("$1, percent-encoded" "$encoded")
  patterns+=("$1 in Base64" "$(base64_of "$2")")
}
while IFS=$'\t' read -r name text; do
  [ "$name" = kUser ] && continue
  if [ -z "$text" ]; then
    echo "secret scan: $name is empty in $secrets_header" >&2
    exit 2
  fi
  case $name in
    kPassword) label="the password" userLabel="user:password" ;;
    kTokenPrefix) label="the token prefix" ;;
    kCommunity) label="the community" ;;
    *) label=$name userLabel="user:$name" ;;
  esac
  add "$label" "$text"
  [[ $name == *Password ]] && add "$userLabel" "$user:$text"
done <<<"$constants"

files=()
for path in "$@"; do
  if [ -d "$path" ]; then
    while IFS= read -r -d '' file; do
      files+=("$file")
    done < <(find "$path" -type f -print0 | sort -z)
  elif [ -f "$path" ]; then
    files+=("$path")
  else
    echo "secret scan: $path does not exist"
    exit 1
  fi
done

status=0
if [ ${#files[@]} -gt 0 ]; then
  for ((i = 0; i < ${#patterns[@]}; i += 2)); do
    while IFS= read -r hit; do
      echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): ${patterns[i]} found"
      status=1
    done < <(grep -F -n -H -- "${patterns[i + 1]}" "${files[@]}" 2>/dev/null | cut -d: -f1,2)
  done
fi

if [ $require -eq 1 ]; then
  rest=0
  snmp=0
  for file in "${files[@]}"; do
    [[ $(basename "$file") == rest-*.log ]] && [ -s "$file" ] && rest=1
    grep -q -F "(SNMP  )" "$file" 2>/dev/null && snmp=1
  done
  [ $rest -eq 1 ] || { echo "secret scan: no REST client message was captured"; status=1; }
  [ $snmp -eq 1 ] || { echo "secret scan: no SNMP line was captured"; status=1; }
fi
[ $status -eq 0 ] && echo "secret scan: ${#files[@]} files, nothing found"
exit $status
