#!/usr/bin/env bash
# Checks that the tool installs like a desktop application: a Release build is
# installed into a staging folder and its menu entry, metainfo and icons are
# validated; the .deb is built, installed into this machine with apt-get, the
# installed program shows its window under Xvfb and ends with 0 when it is
# closed, and the package is removed again. Prints one PASS or FAIL line per
# check and ends with "N passed, N failed".
# Installs the .deb system-wide (as root, or through sudo).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

readonly build=build-pkg
readonly stage="$build/stage"
readonly caption="VexlorHex数据分析工具"
readonly icon_sizes=(16 32 48 64 128 256)
passed=0
failed=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() {
  echo "FAIL: $1"
  failed=$((failed + 1))
  [[ -s "$log" ]] && sed 's/^/    /' "$log" | tail -n 30
}
# Runs a command with its output kept in $log, shown only when it fails.
check() {
  local what="$1"
  shift
  if "$@" >"$log" 2>&1; then pass "$what"; else fail "$what"; return 1; fi
}
finish() {
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
  exit
}
# shellcheck disable=SC2317  # called through check
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
# The value of KEY in the [Desktop Entry] group of a .desktop file.
desktop_key() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1" | head -n 1
}

scripts/deps.sh check || { fail "installing the check dependencies"; finish; }

# Warnings are the test build's concern; a packaging build must not stop on
# a warning that only the optimiser's Release level brings up. The
# configure output stays on screen, CMake's warnings with it.
: >"$log"
if ! cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF \
  -DVEXLOR_BUILD_APP=ON -DVEXLOR_BUILD_TESTS=OFF; then
  fail "configure a Release build in $build"
  finish
fi
pass "configure a Release build in $build"
check "build vexlorhex" cmake --build "$build" -j"$(nproc)" --target vexlorhex || finish

rm -rf "$stage"
check "cmake --install into $stage/usr" cmake --install "$build" --prefix "$stage/usr" || finish

desktop=$(find "$stage/usr/share/applications" -name '*.desktop' 2>/dev/null | head -n 1)
metainfo=$(find "$stage/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -n 1)
if [[ -x "$stage/usr/bin/vexlorhex" ]]; then
  pass "program installed as bin/vexlorhex"
else
  : >"$log"
  fail "program installed as bin/vexlorhex"
fi
if [[ -n "$desktop" ]]; then
  check "desktop-file-validate $(basename "$desktop")" desktop-file-validate "$desktop"
else
  : >"$log"
  fail "a .desktop entry is installed under share/applications"
fi
if [[ -n "$metainfo" ]]; then
  check "appstreamcli validate --no-net $(basename "$metainfo")" \
    appstreamcli validate --no-net "$metainfo"
  # Cross-checks the metainfo against the installed menu entry and icons.
  check "appstreamcli validate-tree --no-net" appstreamcli validate-tree --no-net "$stage"
else
  : >"$log"
  fail "a metainfo file is installed under share/metainfo"
fi

icon=""
[[ -n "$desktop" ]] && icon=$(desktop_key "$desktop" Icon)
icons_ok=true
: >"$log"
if [[ -z "$icon" ]]; then
  echo "the .desktop entry names no icon" >>"$log"
  icons_ok=false
fi
hicolor="$stage/usr/share/icons/hicolor"
[[ -f "$hicolor/scalable/apps/$icon.svg" ]] || {
  echo "missing scalable/apps/$icon.svg" >>"$log"
  icons_ok=false
}
for size in "${icon_sizes[@]}"; do
  png="$hicolor/${size}x${size}/apps/$icon.png"
  if ! file -b "$png" 2>/dev/null | grep -q "PNG image data, $size x $size"; then
    echo "missing or not a ${size}x${size} PNG: $png" >>"$log"
    icons_ok=false
  fi
done
if $icons_ok; then
  pass "icon '$icon' installed as SVG and PNG ${icon_sizes[*]}"
else
  fail "icon named by the .desktop entry installed in hicolor"
fi

rm -f "$build"/vexlorhex_*.deb
check "cpack builds the .deb" cpack --config "$build/CPackConfig.cmake" -B "$build" -G DEB
deb=$(find "$build" -maxdepth 1 -name 'vexlorhex_*.deb' | head -n 1)
if [[ -z "$deb" ]]; then
  : >"$log"
  fail "a vexlorhex_*.deb is in $build"
  finish
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends" >"$log"
if [[ "$depends" == *libqt6widgets6* && "$depends" == *fonts-wqy-microhei* &&
      "$depends" == *fonts-symbola* && "$depends" == *qt6-translations-l10n* ]]; then
  pass "$(basename "$deb") depends on Qt (from dpkg-shlibdeps), the fonts and Qt's translations"
else
  fail "$(basename "$deb") depends on Qt (from dpkg-shlibdeps), the fonts and Qt's translations"
fi

# The package goes again at the end, unless it was installed before the check.
dpkg-query -W -f='${Status}' vexlorhex 2>/dev/null | grep -q "install ok installed" &&
  installed_before=true || installed_before=false
remove_package() {
  $installed_before && return
  check "apt-get remove vexlorhex" \
    as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=300 \
    vexlorhex
}
# --reinstall so that a rebuilt package of the same version replaces the
# installed one instead of being skipped as already present.
check "apt-get install $(basename "$deb")" \
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall \
  -o DPkg::Lock::Timeout=300 "$(realpath "$deb")" || { remove_package; finish; }

installed_desktop="/usr/share/applications/$(basename "$desktop")"
exec_name=$(desktop_key "$installed_desktop" Exec | cut -d' ' -f1)
echo "Exec=$exec_name resolves to '$(command -v "$exec_name")'" >"$log"
if [[ "$(command -v "$exec_name")" == /usr/bin/vexlorhex &&
  -f "/usr/share/icons/hicolor/256x256/apps/$icon.png" ]]; then
  pass "installed menu entry starts /usr/bin/vexlorhex and its icon is in place"
else
  fail "installed menu entry starts /usr/bin/vexlorhex and its icon is in place"
fi

# The installed program on a virtual X display: its window must be mapped with
# the caption, and a close request to it, as a window manager's close button
# sends, must end the program with code 0.
check "installed program shows '$caption' under Xvfb and exits with 0 when it is closed" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 packaging/x11_show_and_close.py "$caption" /usr/bin/vexlorhex

remove_package
finish
