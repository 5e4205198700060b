#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need. Idempotent and
# fast when everything is present: the package lists are refreshed only when
# something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format util-linux
  gsoap libgsoap-dev libssl-dev openssl libtinyxml2-dev libxml2-dev python3
  iproute2 uuid-dev
  libcurl4-openssl-dev rapidjson-dev
  libsnmp-dev snmp snmpsim
  libpcre2-dev
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
