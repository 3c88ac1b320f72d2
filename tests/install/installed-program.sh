#!/usr/bin/env bash
# The .deb that CPack makes from a build folder, unpacked into a clean folder as
# dpkg lays it out: its files are where the XDG and library conventions expect
# them, its libraries carry their sonames and are the ones the program loads, its
# dependencies are Debian packages, and the installed program starts on a fresh
# program folder, answers its first-run questions and shows its main window.
# The program runs on a virtual X server of its own (no screen of the machine).
# Usage: installed-program.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/corv-install.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no .deb in $work/pkg"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6printsupport6 libsqlite3-0 libodbc2 libsodium23 qt6-qpa-plugins odbc-mariadb xdg-utils; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "the package does not depend on $p"
done

root=$work/root
dpkg -x "$deb" "$root"
exe=$root/usr/bin/Corvantis318
[ -x "$exe" ] || fail "no usr/bin/Corvantis318"
[ -f "$root/usr/share/applications/Corvantis318.desktop" ] || fail "no desktop entry"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/Corvantis318.svg" ] || fail "no icon"
[ -f "$root/usr/share/man/man1/Corvantis318.1.gz" ] || fail "no manual page"
# Stripped, and no ldconfig: the libraries lie in a folder of the program's own.
file -L "$exe" | grep -q "not stripped" && fail "the program is not stripped"
dpkg-deb -I "$deb" | grep -Eq ' (postinst|postrm) ' && fail "the package runs scripts on install"
grep -qx "Exec=Corvantis318" "$root/usr/share/applications/Corvantis318.desktop" || fail "Exec"
libdir=$(dirname "$(find "$root/usr/lib" -name 'libQORDLL.so.*' | head -1)")
for lib in QORDLL zvDatePicker zvTextBox QorPrintFrame; do
  file=$(ls "$libdir"/lib$lib.so.*.* 2>/dev/null | head -1)
  [ -n "$file" ] || fail "no lib$lib in $libdir"
  soname=$(objdump -p "$file" | awk '$1 == "SONAME" {print $2}')
  [ -e "$libdir/$soname" ] || fail "lib$lib: soname $soname has no link"
  echo "lib$lib: $soname"
done
# The installed program loads the installed libraries, not the build folder's.
ldd "$exe" | grep -E 'libQORDLL|libcorv_' | grep -v "$root" && fail "loads libraries from outside the package"
ldd "$exe" | grep -q "not found" && { ldd "$exe"; fail "a library is not found"; }

# A virtual X server of the test's own; without a window manager the test gives
# the keyboard to each window itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

home=$work/home
mkdir -p "$home"
CORVANTIS_HOME=$home QT_QPA_PLATFORM=xcb "$exe" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)

# Waits up to three minutes (a loaded machine makes the first start slow) for a shown window whose title matches, printing its id.
window() {
  for _ in $(seq 900); do
    kill -0 "$program" 2>/dev/null || { cat "$work/program.log"; fail "the program ended"; }
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.2
  done
  for id in $(xdotool search --name . 2>/dev/null); do echo "window $id: $(xdotool getwindowname "$id")" >&2; done
  fail "no window \"$1\" showed"
}
# The first start finds no database: No makes the local one.
w=$(window "^Corvantis(318)?$")
xdotool windowfocus --sync "$w" key alt+n
w=$(window "^Logon Information$")
xdotool windowfocus --sync "$w"
xdotool type --delay 20 KESTRAL7
xdotool key Tab
xdotool type --delay 20 KESTRAL7
xdotool key Return
# The first login gives the manager a password of his own.
w=$(window "^New Password$")
xdotool windowfocus --sync "$w"
xdotool type --delay 20 Opal42lab
xdotool key Tab
xdotool type --delay 20 Opal42lab
xdotool key Return
# The main window fills the screen, with the welcome screen inside it.
for _ in $(seq 900); do
  for id in $(xdotool search --onlyvisible --name "^Corvantis(318)?$" 2>/dev/null || true); do
    width=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ {split($2, g, "x"); print g[1]}')
    if [ "${width:-0}" -ge 1000 ]; then
      [ -f "$home/Corvantis.mdb" ] || fail "no local database in the program folder"
      echo "the installed program shows its main window"
      exit 0
    fi
  done
  kill -0 "$program" 2>/dev/null || { cat "$work/program.log"; fail "the program ended"; }
  sleep 0.2
done
fail "the main window did not show"
