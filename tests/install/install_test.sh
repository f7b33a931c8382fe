#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what landed there:
# the program, the driver and the game data under lib/nibblestar/, the
# launcher, the desktop entry (desktop-file-validate, categories Game and
# ArcadeGame), the icons of the hicolor theme at their sizes, the AppStream
# metadata (appstreamcli validate) and the fonts' licences. Then the
# installed driver plays a tutorial from an unrelated folder, and, where
# Xvfb and xdotool are there, the installed game opens its window from the
# root folder and ends cleanly. In a cross build NIBBLE_EMULATOR holds the
# words that start the installed programs under the emulator.
set -u
build=${1:?usage: install_test.sh <build folder> [display]}
display=${2:-:143}
build=$(cd "$build" && pwd)
source "$(dirname "$0")/../e2e/script_support.sh"

game=""
clean_up() { [[ -n "$game" ]] && kill "$game" 2>/dev/null; }
make_work

prefix=$work/prefix
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
id=org.example.Nibblestar
lib=$prefix/lib/nibblestar

for file in nibblestar nibblestar-driver; do
  [[ -x $lib/$file ]] || fail "$lib/$file is not an installed program"
done
for file in Dat/Image.xpf Dat/bg00.bmp Dat/bean.txm Scenes/standard.scn fonts.conf kaptk.ttf painter.ttf \
  kaptk.ttf.license.txt painter.ttf.license.txt icon.bmp Readme.htm; do
  [[ -s $lib/$file ]] || fail "$lib/$file is missing"
done
# Every file of the built data is installed.
(cd "$build" && find Dat Scenes -type f | sort) >"$work/built"
(cd "$lib" && find Dat Scenes -type f | sort) >"$work/installed"
diff "$work/built" "$work/installed" >/dev/null || fail "installed data differs from the build's: $(diff "$work/built" "$work/installed")"
[[ -x $prefix/bin/nibblestar && $(readlink -f "$prefix/bin/nibblestar") == $(readlink -f "$lib/nibblestar") ]] ||
  fail "the launcher $prefix/bin/nibblestar does not start $lib/nibblestar"
echo "layout: programs, data, fonts and launcher in place"

desktop=$prefix/share/applications/$id.desktop
[[ -f $desktop ]] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
categories=$(sed -n 's/^Categories=//p' "$desktop")
for category in Game ArcadeGame; do
  [[ ";$categories" == *";$category;"* ]] || fail "categories '$categories' lack $category"
done
metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"
echo "desktop entry and AppStream metadata: valid"

for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $icon ]] || fail "no $size-pixel icon"
  # The PNG's header: width and height, 8-bit RGBA.
  read -r width height depth colour < <(od -An -tu1 -j16 -N10 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8, $9, $10}')
  [[ "$width x $height" == "$size x $size" && $depth == 8 && $colour == 6 ]] ||
    fail "$icon is $width x $height, depth $depth, colour type $colour"
done
echo "icons: 16 to 256 pixels, RGBA"

copyright=$prefix/share/doc/nibblestar/copyright
for font in "Leckerli One" "Kaushan Script" "SIL OPEN FONT LICENSE Version 1.1"; do
  grep -q "$font" "$copyright" || fail "the copyright file does not name $font"
done
echo "licences: both fonts' in the copyright file"

# The installed driver, from a folder that holds nothing of the game.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && ${NIBBLE_EMULATOR:-} "$lib/nibblestar-driver" --mode tutorial --ticks 300 --frames 300 --out frames \
  >"$work/driver.log" 2>&1) || fail "the installed driver failed: $(tail -5 "$work/driver.log")"
grep -q '"what":"session_end","ticks":300' "$work/driver.log" || fail "the driver's session did not run: $(tail -3 "$work/driver.log")"
[[ -s $work/elsewhere/frames/frame-000300.png ]] || fail "the driver wrote no picture"
echo "installed driver: 300 tutorial steps and a picture, run from another folder"

if tool=$(missing_tool Xvfb xdotool xwininfo); then
  echo "window check skipped: $tool is missing"
  exit 0
fi
start_own_xvfb "$display" 144 149 "$work/xvfb.log" || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
(cd / && exec ${NIBBLE_EMULATOR:-} "$prefix/bin/nibblestar") >"$work/game.log" 2>&1 &
game=$!
window=$(find_window Nibblestar "$game") || fail "the installed game opened no window: $(cat "$work/game.log")"
# Its pictures were found: the window shows more than black (the logo fades
# in from it).
if command -v import >/dev/null && command -v convert >/dev/null; then
  shown=""
  for _ in $(seq 100); do
    import -window "$window" "$work/shown.png" 2>/dev/null &&
      [[ $(convert "$work/shown.png" -format "%[fx:maxima>0.5]" info:) == 1 ]] && { shown=1; break; }
    sleep 0.1
  done
  [[ -n $shown ]] || fail "the installed game's window stays dark: $(cat "$work/game.log")"
fi
kill -0 "$game" 2>/dev/null || fail "the installed game ended on its own: $(cat "$work/game.log")"
# A request to end (as the session's logout sends) closes it like its window's close box.
kill -TERM "$game"
wait_end "$game" || fail "the installed game did not end on SIGTERM"
wait "$game"
code=$?
game=""
[[ $code -eq 0 ]] || fail "the installed game ended with $code: $(cat "$work/game.log")"
echo "installed game: window opened from / and showed its pictures, ended with 0"
