#!/usr/bin/env bash
# The .deb that CPack makes from a build folder, checked by Debian's own checker:
# no error and no warning. What it says is printed whole, so a failing run shows
# what to mend.
# Usage: lintian.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/corv-lintian.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup-deps installs it)"
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no .deb in $work/pkg"

# Lintian's own exit status counts errors only; warnings are refused here too.
# A status past 1 is the checker failing to run, not a finding.
status=0
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || status=$?
cat "$work/lintian.log"
[ "$status" -le 1 ] || fail "lintian did not run to its end (status $status)"
if grep -Eq '^[EW]: ' "$work/lintian.log"; then
  fail "lintian finds errors or warnings in $(basename "$deb")"
fi
echo "lintian accepts $(basename "$deb")"
