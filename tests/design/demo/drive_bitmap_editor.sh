#!/bin/sh
# Drives the design demo's bitmap editor with the real pointer from another process, on a
# display of its own with a window manager (tests/support/on_own_display.sh --window-manager):
# the crop frame's top-left grip is dragged out past the picture's corner, OK hands back the part
# of the frame that lies on the picture; then Clear hands back one pixel, a width typed into the
# resize panel takes the height along, and Paste takes the picture another program put on the
# clipboard.
#   drive_bitmap_editor.sh <design_demo> <clipboard_source>
# With KX_DEMO_SHOTS naming a folder, screenshots of the editor are saved there.
set -eu
demo=$1
clipboard_source=$2
shots=${KX_DEMO_SHOTS:-}
out=$(mktemp)
picture=$(mktemp --suffix=.png)
trap 'rm -f "$out" "$picture"' EXIT

fail() {
  echo "drive_bitmap_editor: $*" >&2
  cat "$out" >&2
  exit 1
}
shot() {
  if [ -n "$shots" ]; then import -window root "$shots/$1.png"; fi
}
# Starts the demo with the editor open; sets $app and $win.
open_editor() {
  : >"$out"
  "$demo" bitmap >"$out" 2>&1 &
  app=$!
  win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Bitmap Editor$' | head -1) || fail "no editor window"
  sleep 1
}
click() {
  xdotool mousemove --window "$win" "$1" "$2" sleep 0.2 click 1 sleep 0.5
}
# Waits for the demo's line about what the editor handed back and prints it.
result() {
  for _ in $(seq 50); do
    line=$(grep '^Bitmap Editor:' "$out" || true)
    if [ -n "$line" ]; then
      echo "$line"
      return
    fi
    sleep 0.2
  done
  fail "the editor handed nothing back"
}
close_demo() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

# Window coordinates from the editor's form: the picture's preview starts at (11, 11); the
# buttons stand in a column from x = 479 to 591.
crop_x=535; crop_y=127   # "Crop"
ok_x=535; ok_y=51        # "OK"
clear_x=535; clear_y=251 # "Clear"
resize_x=535; resize_y=281 # "Resize..."
paste_x=535; paste_y=345   # "Paste"
# In the resize panel: the width box and the panel's own OK.
width_x=304; width_y=59
resize_ok_x=251; resize_ok_y=137

open_editor
click $crop_x $crop_y
shot bitmap-editor-crop
# The 160 x 100 sample is fitted at 457 / 160: the frame's top-left corner is at preview
# (45, 28). The grip is taken 3 pixels up and left of its corner and dragged far past the
# window (to the screen's corner).
xdotool mousemove --window "$win" 53 36 sleep 0.3 mousedown 1 sleep 0.2 \
  mousemove --window "$win" 30 20 sleep 0.2 mousemove 0 0 sleep 0.3 \
  mouseup 1 sleep 0.5
shot bitmap-editor-dragged
click $ok_x $ok_y
line=$(result)
close_demo
w=$(echo "$line" | sed -n 's/^Bitmap Editor: OK, \([0-9]*\) x \([0-9]*\)$/\1/p')
h=$(echo "$line" | sed -n 's/^Bitmap Editor: OK, \([0-9]*\) x \([0-9]*\)$/\2/p')
[ -n "$w" ] && [ -n "$h" ] || fail "unexpected result: $line"
# More than the middle 80 % (the frame grew up and left), less than the whole.
[ "$w" -gt 128 ] && [ "$w" -lt 160 ] && [ "$h" -gt 80 ] && [ "$h" -lt 100 ] || fail "crop of $w x $h"

open_editor
click $clear_x $clear_y
shot bitmap-editor-cleared
click $ok_x $ok_y
line=$(result)
close_demo
[ "$line" = "Bitmap Editor: OK, 1 x 1" ] || fail "after Clear: $line"

open_editor
click $resize_x $resize_y
# Into the width box: the old text goes, 80 is typed and Enter confirms it.
click $width_x $width_y
xdotool key End key --repeat 6 BackSpace type 80
xdotool key Return sleep 0.3
shot bitmap-editor-resize
click $resize_ok_x $resize_ok_y
sleep 0.5
click $ok_x $ok_y
line=$(result)
close_demo
[ "$line" = "Bitmap Editor: OK, 80 x 50" ] || fail "after Resize: $line"

convert -size 40x30 xc:'#3366CC' "$picture"
"$clipboard_source" image/png "$picture" >/dev/null &
owner=$!
sleep 0.5
open_editor
click $paste_x $paste_y
shot bitmap-editor-pasted
click $ok_x $ok_y
line=$(result)
close_demo
kill "$owner" 2>/dev/null || true
[ "$line" = "Bitmap Editor: OK, 40 x 30" ] || fail "after Paste: $line"
echo "crop $w x $h, clear 1 x 1, resize 80 x 50, paste 40 x 30"
