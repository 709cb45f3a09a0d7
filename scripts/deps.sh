#!/usr/bin/env bash
# Installs the Debian packages that a task needs, only those that are missing,
# so that a machine that has them all pays nothing but one dpkg query.
# Usage: scripts/deps.sh run|test|check
set -euo pipefail

# How long to wait for another package manager (automatic updates, a software
# centre) to release its lock before giving up.
readonly lock_wait=300

# qt6-charts-dev: the plot of 字段表; its CMake package needs Qt's OpenGL one,
# which it does not depend on (libqt6opengl6-dev).
common=(g++ cmake make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
        fonts-wqy-microhei fonts-symbola qt6-translations-l10n)
# xxd, bsdextrautils (hexdump), binutils (objcopy, objdump), gdb and tcpdump
# write the dumps that the reading of dump text is tested against; od,
# base64, base32 and cksum are in coreutils. python3-crcmod computes the CRCs
# that the checksums are tested against, python3-pymodbus builds Modbus
# frames.
testing=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 locales xxd
         bsdextrautils binutils gdb tcpdump python3-crcmod python3-pymodbus python3-serial
         python3-serial-asyncio socat)
case "${1:-}" in
  run) packages=("${common[@]}" qt6-wayland) ;;
  test) packages=("${common[@]}" "${testing[@]}") ;;
  check) packages=("${common[@]}" "${testing[@]}" clang-14 libclang-rt-14-dev
                   desktop-file-utils appstream dpkg-dev file shellcheck clang-format) ;;
  *) echo "usage: $0 run|test|check" >&2; exit 2 ;;
esac

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), but not for the
# lock of the package lists that "update" takes: that one is retried here.
update_lists() {
  local deadline=$((SECONDS + lock_wait)) errors
  errors=$(mktemp)
  while ! "${sudo[@]}" apt-get update -qq 2>"$errors"; do
    if ! grep -q "Could not get lock" "$errors" || ((SECONDS >= deadline)); then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    echo "Another package manager holds the package lists; waiting for it ..."
    sleep 5
  done
  rm -f "$errors"
}

install_missing() {
  local missing=() p installed
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
  for p in "${packages[@]}"; do
    grep -qxF "$p install ok installed" <<<"$installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0

  echo "Installing missing packages: ${missing[*]}"
  echo "(if another package manager holds the dpkg lock, this waits up to ${lock_wait} s for it)"
  export DEBIAN_FRONTEND=noninteractive
  if ! update_lists ||
    ! "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y -qq \
      --no-install-recommends "${missing[@]}"; then
    cat >&2 <<EOF
Could not install: ${missing[*]}
If another package manager was still running (automatic updates, a software
centre), let it finish and run this command again; otherwise apt-get's message
above names the cause.
EOF
    exit 1
  fi
}

# The regional-settings test runs under a German locale, whose decimal
# separator is a comma; CI runs the whole suite once more under a Chinese one,
# the users' own, to show that no test depends on the caller's locale. Listed
# in /etc/locale.gen so that a later locale-gen keeps them.
ensure_locales() {
  local wanted=() name
  for name in de_DE zh_CN; do
    locale -a 2>/dev/null | grep -qix "${name}.utf8" || wanted+=("$name")
  done
  [[ ${#wanted[@]} -eq 0 ]] && return 0
  for name in "${wanted[@]}"; do
    echo "Generating the locale ${name}.UTF-8"
    if grep -q "^# *${name}.UTF-8 UTF-8" /etc/locale.gen; then
      "${sudo[@]}" sed -i "s/^# *${name}.UTF-8 UTF-8/${name}.UTF-8 UTF-8/" /etc/locale.gen
    elif ! grep -q "^${name}.UTF-8 UTF-8" /etc/locale.gen; then
      echo "${name}.UTF-8 UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo[@]}" locale-gen
}

install_missing
[[ "$1" == run ]] || ensure_locales
