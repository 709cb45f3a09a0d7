#!/usr/bin/env bash
# Installs the Debian packages that a task needs, only those that are missing,
# so that a machine that has them all pays nothing but one dpkg query.
# Usage: scripts/deps.sh run|test|check
set -euo pipefail

common=(g++ cmake make pkg-config qt6-base-dev libgl-dev fonts-wqy-microhei fonts-symbola)
case "${1:-}" in
  run) packages=("${common[@]}" qt6-wayland qt6-translations-l10n) ;;
  test) packages=("${common[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
                  xvfb xauth python3 qt6-translations-l10n) ;;
  check) packages=("${common[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
                   clang-14 libclang-rt-14-dev xvfb xauth x11-utils
                   desktop-file-utils appstream dpkg-dev file python3) ;;
  *) echo "usage: $0 run|test|check" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
