#!/usr/bin/env bash
# Runs every test of a GUI test program, each in a process of its own, on a
# private 1280x1024 Xvfb display managed by openbox: a window manager resizes
# and places windows after they are created, which bare Xvfb never does.
# Usage: under-openbox.sh TEST_PROGRAM [gtest filter]
exec "$(dirname "$0")/on-screen.sh" --openbox 1280x1024 "$@"
