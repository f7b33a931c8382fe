#!/usr/bin/env bash
# The screen demo in a real X window: 50 frames of its test picture, the
# sliding block at plane column 314 in the last one. The screenshot must
# show the doubled picture with the afterglow's levels around the block, and
# the keys typed meanwhile must come through as their scan codes.
set -u
demo=${1:?usage: game_screen_e2e.sh <screendemo> [display]}
display=${2:-:94}

source "$(dirname "$0")/../e2e/script_support.sh"
need_tools Xvfb xdotool xwininfo import convert

running=""
clean_up() { [[ -n "$running" ]] && kill "$running" 2>/dev/null; }
make_work

# Our own display: the one asked for when free, else one of 181..189.
start_own_xvfb "$display" 181 189 "$work/xvfb.log" || fail "Xvfb did not start"

export TMPDIR=$work
export SDL_VIDEODRIVER=x11  # never a silent fall-back to a driver without a window
export SDL_AUDIODRIVER=dummy
"$demo" --frames 50 --hold 15 --tutorial --keys >"$work/demo.log" 2>&1 &
running=$!

window=$(find_window "Nibblestar screen demo" "$running") || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.3
xdotool key space Left Up KP_Enter

for _ in $(seq 100); do grep -q "frames shown" "$work/demo.log" && break; sleep 0.1; done
grep -q "frames shown, 32 bits" "$work/demo.log" || fail "demo did not finish: $(cat "$work/demo.log")"
for code in 0x39 0xCB 0xC8 0x9C; do
  for _ in $(seq 50); do grep -q "key $code pressed" "$work/demo.log" && break; sleep 0.1; done
  grep -q "key $code pressed" "$work/demo.log" || fail "key $code not seen: $(cat "$work/demo.log")"
done

import -window "$window" "$work/shot.png" || fail "no screenshot"
size=$(convert "$work/shot.png" -format "%wx%h" info:)
[[ "$size" == "800x600" ]] || fail "window picture is $size"

pixel() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:; }
expect() {  # x y r,g,b what
  local got
  got=$(pixel "$1" "$2")
  [[ "$got" == "$3" ]] || fail "$4 at ($1, $2): $got, expected $3"
  echo "ok: $4 at ($1, $2) = $got"
}
# Still colours settle at 251 (never 255); rows are doubled.
expect 50 100 251,251,251 "white bar"
expect 150 101 251,251,0 "yellow bar"
# The block at plane columns 314..343, row 230: its leading edge has been
# white for 1, 2, 3, 4 frames; its trail has been black for 1, 2, 3, 4.
expect 686 460 189,189,189 "leading edge, first frame"
expect 674 461 236,236,236 "leading edge, second frame"
expect 662 460 248,248,248 "leading edge, third frame"
expect 650 460 251,251,251 "block"
expect 626 460 62,62,62 "trail, one frame"
expect 614 460 15,15,15 "trail, two frames"
expect 602 461 3,3,3 "trail, three frames"
expect 590 460 0,0,0 "trail, gone"
# Odd columns are the average of their neighbours, low bits dropped.
expect 687 460 94,94,94 "average of 189 and 0"
# The caption, green and sharp, in the bottom row band.
green=$(convert "$work/shot.png" -crop 96x16+704+584 +repage -fill black +opaque "rgb(0,255,0)" \
        -format "%[fx:int(mean*w*h*3+0.5)]" info:)
[[ "$green" -gt 40 ]] || fail "no green caption (count $green)"
echo "ok: caption, $green green pixels"
echo "passed"
