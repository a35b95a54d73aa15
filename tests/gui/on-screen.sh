#!/usr/bin/env bash
# Runs every test of a GUI test program, each in a process of its own, on a
# private Xvfb display of the given screen size, bare or managed by openbox (a
# window manager resizes and places windows after they are created, which bare
# Xvfb never does).
# Usage: on-screen.sh [--openbox] WIDTHxHEIGHT TEST_PROGRAM [gtest filter]
set -euo pipefail
wm_wanted=0
if [ "${1:-}" = --openbox ]; then
  wm_wanted=1
  shift
fi
screen=$1
program=$2
filter=${3:-*}

tools="Xvfb"
[ "$wm_wanted" = 1 ] && tools="Xvfb openbox xprop"
for tool in $tools; do
  if ! command -v "$tool" >/dev/null; then
    echo "on-screen: $tool is missing (scripts/install-deps.sh installs it)" >&2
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
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "on-screen: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

tag=
if [ "$wm_wanted" = 1 ]; then
  # openbox announces itself on the root window once it manages windows.
  HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "on-screen: openbox did not start" >&2; exit 1; }
  tag=openbox
fi

# Screenshots of this run get their own names: "-openbox", "-1024x768",
# "-openbox-1024x768" (the usual 1280x1024 screen adds no size).
[ "$screen" != 1280x1024 ] && tag=${tag:+$tag-}$screen
export ORV_SCREENSHOT_TAG=$tag
label=${tag:-bare}
tests=$("$program" --gtest_list_tests --gtest_filter="$filter" |
        awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
failed=0
count=0
for t in $tests; do
  count=$((count + 1))
  if ! "$program" --gtest_filter="$t" --gtest_brief=1; then
    echo "on screen ($label): $t FAILED" >&2
    failed=$((failed + 1))
  fi
done
echo "on screen ($label): $count tests, $failed failed"
[ "$count" -gt 0 ] && [ "$failed" -eq 0 ]
