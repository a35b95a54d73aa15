#!/usr/bin/env bash
# Runs every test of a GUI test program, each in a process of its own, on a
# private Xvfb display managed by openbox: a window manager resizes and places
# windows after they are created, which bare Xvfb never does.
# Usage: under-openbox.sh TEST_PROGRAM [gtest filter]
set -euo pipefail
program=$1
filter=${2:-*}

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "under-openbox: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb=
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$wm" ] && wait "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "under-openbox: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# openbox announces itself on the root window once it manages windows.
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "under-openbox: openbox did not start" >&2; exit 1; }

# Screenshots of this run get their own names.
export ORV_SCREENSHOT_TAG=openbox
tests=$("$program" --gtest_list_tests --gtest_filter="$filter" |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
failed=0
count=0
for t in $tests; do
  count=$((count + 1))
  if ! "$program" --gtest_filter="$t" --gtest_brief=1; then
    echo "under openbox: $t FAILED" >&2
    failed=$((failed + 1))
  fi
done
echo "under openbox: $count tests, $failed failed"
[ "$count" -gt 0 ] && [ "$failed" -eq 0 ]
