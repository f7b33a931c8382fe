#!/usr/bin/env bash
# Every file of the game data in turn missing, empty, cut to half and with
# its bytes scrambled, each on a fresh copy of the data beside a copy of the
# program, which then runs in a real window under Xvfb through the logo, the
# main menu, a game and the tutorial, driven with xdotool:
#   tests/e2e/damaged_data.sh BUILD_DIR OUT_DIR [WORKERS [FIRST_DISPLAY [FILE...]]]
# WORKERS programs run at a time (default 2), each on a display of its own
# from FIRST_DISPLAY on (default 131); FILE limits the run to those data files
# (paths inside the data folder, such as Dat/bg00.bmp). An error box is
# photographed and closed with its OK button; its text is also on standard
# error. The program must end with exit code 0 and never crash or hang.
# Writes OUT_DIR/outcomes.tsv (file, damage, outcome, exit, boxes' texts, the
# last step reached) and a picture of the game step of each run under
# OUT_DIR/shots/. Exits 1 when a run crashed or hung or ended with another
# code, 77 without Xvfb, xdotool or xwininfo.
{
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: damaged_data.sh BUILD_DIR OUT_DIR [WORKERS [FIRST_DISPLAY [FILE...]]]}" && pwd)
out=${2:?usage: damaged_data.sh BUILD_DIR OUT_DIR [WORKERS [FIRST_DISPLAY [FILE...]]]}
workers=${3:-2}
first_display=${4:-131}
shift $(($# < 4 ? $# : 4))
only=("$@")

source "$here/script_support.sh"
need_tools Xvfb xdotool xwininfo python3

mkdir -p "$out/shots" "$out/runs"
out=$(cd "$out" && pwd)

# The data as the generator makes it, in a folder of its own.
pristine=$out/pristine
rm -rf "$pristine"
"$build/tools/datagen/datagen" --out "$pristine" > "$out/datagen.log" 2>&1 \
  || { cat "$out/datagen.log"; exit 1; }
cp "$build/nibblestar" "$pristine/"

cases=$out/cases.txt
: > "$cases"
if ((${#only[@]})); then
  files=("${only[@]}")
else
  mapfile -t files < <(cd "$pristine" && find . -type f ! -name nibblestar | sed 's|^\./||' | sort)
fi
for file in "${files[@]}"; do
  for damage in missing empty half scrambled; do
    echo "$file $damage" >> "$cases"
  done
done

damage_file() {  # path damage
  case $2 in
    missing) rm -f "$1" ;;
    empty) : > "$1" ;;
    half) truncate -s $(($(stat -c %s "$1") / 2)) "$1" ;;
    scrambled)
      python3 - "$1" <<'PY'
import random, sys
data = bytearray(open(sys.argv[1], "rb").read())
random.Random(len(data)).shuffle(data)
open(sys.argv[1], "wb").write(data)
PY
      ;;
  esac
}

# One run: the steps of a player's visit, each followed by closing any error
# box. Prints the outcome line.
run_case() {  # file damage index
  local file=$1 damage=$2 index=$3
  local run=$out/runs/$index
  rm -rf "$run"
  mkdir -p "$run/runtime"
  chmod 700 "$run/runtime"
  cp -r "$pristine" "$run/game"
  damage_file "$run/game/$file" "$damage"
  windowed_settings "$run/config"

  XDG_CONFIG_HOME=$run/config XDG_RUNTIME_DIR=$run/runtime SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$run/game/nibblestar" > "$run/stdout" 2> "$run/stderr" &
  local pid=$! step=start boxes=0 window=""
  xdotool keyup Escape Return BackSpace Up 2> /dev/null  # nothing held from before

  alive() { kill -0 "$pid" 2> /dev/null; }
  # Closes every error box on the display with its OK button, a picture of
  # the first one kept.
  close_boxes() {
    local line geometry x y w h
    while line=$(xwininfo -root -tree 2> /dev/null | grep -m1 '"Error"'); do
      geometry=$(grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' <<< "$line" | head -1)
      IFS='x+' read -r w h x y <<< "$geometry"
      boxes=$((boxes + 1))
      [[ $boxes -eq 1 ]] && import -window root "$out/shots/$index-box.png" 2> /dev/null
      xdotool mousemove $((x + w / 2)) $((y + h - 28)) mousedown 1 sleep 0.1 mouseup 1
      sleep 0.5
      [[ $boxes -lt 20 ]] || break
    done
  }
  # Waits a while, closing boxes as they come; false once the program ended.
  pause() {  # seconds, in fifths
    local steps
    steps=$(awk -v s="$1" 'BEGIN {print int(s * 5 + 0.5)}')
    for ((i = 0; i < steps; i++)); do
      close_boxes
      alive || return 1
      sleep 0.2
    done
    alive
  }
  # Keys go through XTEST to the focused window, the program's own once the
  # boxes are closed. Never `key --window`: when the key ends the program,
  # xdotool fails on the vanished window between the press and the release,
  # and the server keeps the key held for every later run.
  key() { xdotool key "$1" 2> /dev/null; xdotool keyup "$1" 2> /dev/null; }
  click() { [[ -n $window ]] && xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1 2> /dev/null; }

  visit() {
    step=window
    for _ in $(seq 50); do
      window=$(xdotool search --name '^Nibblestar$' 2> /dev/null | head -1)
      [[ -n $window ]] && break
      close_boxes
      alive || return
      sleep 0.2
    done
    [[ -n $window ]] || return
    step=logo;     pause 0.8 || return; key Return
    step=menu;     pause 0.8 || return; click 150 295
    step=game;     pause 1.6 || return; key Up
                   pause 0.8 || return
    import -window root -resize 25% "$out/shots/$index-game.png" 2> /dev/null
    xdotool keydown BackSpace; sleep 0.3; xdotool keyup BackSpace
    step=menu2;    pause 3 || return; click 150 375
    step=tutorial; pause 2 || return
    import -window root -resize 25% "$out/shots/$index-tutorial.png" 2> /dev/null
    key Escape
    step=menu3;    pause 1.6 || return; key Escape
    step=closing
  }
  visit
  # The end: within 10 s of the last step, else it hangs.
  local waited=0
  while alive && [[ $waited -lt 50 ]]; do
    close_boxes
    sleep 0.2
    waited=$((waited + 1))
  done
  local outcome code texts
  if alive; then
    outcome=hang
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    code=killed
  else
    wait "$pid"
    code=$?
    if [[ $code -ge 128 ]]; then
      outcome=crash
    elif [[ $code -ne 0 ]]; then
      outcome=exit-code
    elif [[ $boxes -gt 0 ]] || grep -q '^Error: ' "$run/stderr"; then
      outcome=error-box
    else
      outcome=goes-on
    fi
  fi
  texts=$(grep '^Error: ' "$run/stderr" | sed 's/^Error: //' | sort -u | paste -sd '|' -)
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$file" "$damage" "$outcome" "$code" "$boxes" "${texts:--}" "$step"
  [[ $outcome == crash || $outcome == hang || $outcome == exit-code || -n ${KEEP_RUNS:-} ]] || rm -rf "$run"
}

worker() {  # number
  local number=$1
  start_own_xvfb ":$((first_display + number))" "$((first_display + number))" "$((first_display + number))" \
    "$out/xvfb-$number.log" > /dev/null || { echo "worker $number: no display" >&2; return 1; }
  local index=0 file damage
  while read -r file damage; do
    index=$((index + 1))
    if ((index % workers == number)); then
      run_case "$file" "$damage" "$index"
    fi
  done < "$cases" > "$out/outcomes-$number.tsv"
  stop_own_xvfb
}

started=$(date +%s)
for ((n = 0; n < workers; n++)); do
  worker "$n" &
done
wait
{
  printf 'file\tdamage\toutcome\texit\tboxes\ttexts\tlast step\n'
  sort -t $'\t' -k1,1 -k2,2 "$out"/outcomes-*.tsv
} > "$out/outcomes.tsv"
rm -f "$out"/outcomes-*.tsv
echo "runs: $(($(wc -l < "$out/outcomes.tsv") - 1)) of $(wc -l < "$cases"), seconds: $(($(date +%s) - started))"
cut -f3 "$out/outcomes.tsv" | tail -n +2 | sort | uniq -c
bad=$(awk -F'\t' 'NR > 1 && ($3 == "crash" || $3 == "hang" || $3 == "exit-code")' "$out/outcomes.tsv")
[[ -z $bad ]] || { echo "FAILED:"; echo "$bad"; exit 1; }
[[ $(($(wc -l < "$out/outcomes.tsv") - 1)) -eq $(wc -l < "$cases") ]] || { echo "FAILED: runs missing"; exit 1; }
exit 0
}
