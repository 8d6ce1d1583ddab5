#!/bin/sh
# Starts PROGRAM with no display: it must fail, saying that it needs one (and not abort).
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
printf '%s\n' "$out" | grep -q "needs an X11 display" || { echo "no message about the display"; exit 1; }
