#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the test peers of Vynd need.
# Idempotent: asks apt only for what is missing, and updates the package lists only then.
set -euo pipefail

packages=(
  # build
  build-essential g++ cmake ninja-build pkg-config git ccache clang-format
  # Qt 6 (Core, Gui, Widgets) and its resource compiler
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # libraries
  libssl-dev zlib1g-dev
  # tests, benchmarks, fuzzers
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  # cross-checks run by the tests
  python3 openssl
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
