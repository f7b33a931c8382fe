#!/usr/bin/env bash
# The real program where its settings and its lock cannot go as planned, each
# case a start under Xvfb closed with Esc: a full disk (a small tmpfs), a
# read-only settings folder (for another user, and a read-only mount), no home
# folder at all (another user without HOME) and one only the password
# database names (root without HOME, /root a folder of the test's own in a
# mount namespace), a pipe and a folder in the settings file's place, and lock
# folders that are someone else's (XDG_RUNTIME_DIR open to all or owned by
# another user, /tmp/nibblestar-UID planted). Needs root (mounts, setpriv to
# user 65534); exits 77 (skipped) without it or without Xvfb and xdotool.
#   tests/settings_survive/hostile_places.sh NIBBLESTAR [DISPLAY]
{
set -uo pipefail
program=${1:?usage: hostile_places.sh NIBBLESTAR [DISPLAY]}
display=${2:-:134}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
source "$(dirname "$0")/../e2e/script_support.sh"
need_tools Xvfb xdotool xwininfo setpriv unshare mount
if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: needs root"
  exit 77
fi

other=65534  # the other user
mounts=()
pids=()
planted=()
clean_up() {
  local p
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  for p in "${mounts[@]}"; do umount "$p" 2>/dev/null; done
  for p in "${planted[@]}"; do rm -rf "$p"; done
}
make_work
chmod 711 "$work"  # the other user reaches its own folders inside
start_own_xvfb "$display" 134 139 "$work/xvfb.log" > /dev/null || fail "Xvfb did not start"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
failures=0
case_failed() { echo "FAILED: $case: $*"; failures=$((failures + 1)); }
as_other() { setpriv --reuid=$other --regid=$other --clear-groups "$@"; }

# A fresh folder for the case; the other user's when asked.
fresh() {  # name [owner]
  rm -rf "${work:?}/$1"
  mkdir -p -m 700 "$work/$1"
  [[ -z ${2:-} ]] || chown "$2:$2" "$work/$1"
  echo "$work/$1"
}

# Starts `command...` (the program, through env or setpriv), waits for its
# window, closes it with Esc and prints its standard error; false when no
# window came or Esc did not end it. $code holds its exit code.
run_game() {  # log command...
  local log=$1 pid
  shift
  "$@" > /dev/null 2> "$log" &
  pid=$!
  pids+=("$pid")
  if ! find_window Nibblestar "$pid" 10 > /dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    code=none
    return 1
  fi
  for _ in 1 2 3 4 5 6; do
    kill -0 "$pid" 2>/dev/null || break
    xdotool key Escape 2>/dev/null
    sleep 0.4
  done
  if ! wait_end "$pid" 5; then
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    code=none
    return 1
  fi
  wait "$pid"
  code=$?
}

settings_text() {  # file with a high score of 1234 and a window
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar]\n"WindowedMode"=dword:00000001\n"HiScore"=dword:000004d2\n' > "$1"
}

# One line on standard error tells of the failed writes, naming the file and
# the reason; the old file is whole; exit 0.
expect_told_once() {  # log file reason
  local said
  said=$(grep -c "could not store the settings in $2: $3" "$1")
  [[ $said -eq 1 ]] || case_failed "told $said times of '$2: $3': $(cat "$1")"
  [[ $(grep -c . "$1") -eq 1 ]] || case_failed "more on standard error: $(cat "$1")"
  [[ $code == 0 ]] || case_failed "exit code $code"
}

# --- writes that fail --------------------------------------------------------
case="full disk"
config=$(fresh full)
mount -t tmpfs -o size=64k tmpfs "$config" && mounts+=("$config") || fail "cannot mount a tmpfs"
mkdir "$config/nibblestar"
settings_text "$config/nibblestar/settings.reg"
cp "$config/nibblestar/settings.reg" "$work/full.before"
dd if=/dev/zero of="$config/filler" bs=4k 2>/dev/null
run_game "$work/full.log" env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$(fresh full-run)" "$program" \
  || case_failed "no window, or it did not close"
expect_told_once "$work/full.log" "$config/nibblestar/settings.reg" "No space left on device"
cmp -s "$config/nibblestar/settings.reg" "$work/full.before" || case_failed "the old file changed"
rm -f "$config/filler"
run_game "$work/full-again.log" env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$(fresh full-run)" "$program"
grep -q '"WindowedMode"=dword:00000001' "$config/nibblestar/settings.reg" && [[ ! -s $work/full-again.log ]] \
  || case_failed "with room again the file is not written: $(cat "$work/full-again.log")"
echo "$case: $(head -1 "$work/full.log")"

case="read-only folder, another user"
config=$(fresh readonly $other)
mkdir "$config/nibblestar"
settings_text "$config/nibblestar/settings.reg"
cp "$config/nibblestar/settings.reg" "$work/readonly.before"
chown -R $other:$other "$config"
chmod 555 "$config/nibblestar"
run_game "$work/readonly.log" as_other env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$(fresh readonly-run $other)" \
  "$program" || case_failed "no window, or it did not close"
expect_told_once "$work/readonly.log" "$config/nibblestar/settings.reg" "Permission denied"
cmp -s "$config/nibblestar/settings.reg" "$work/readonly.before" || case_failed "the old file changed"
echo "$case: $(head -1 "$work/readonly.log")"

case="read-only mount"
config=$(fresh romount)
mkdir "$config/nibblestar"
settings_text "$config/nibblestar/settings.reg"
cp "$config/nibblestar/settings.reg" "$work/romount.before"
mount --bind -o ro "$config/nibblestar" "$config/nibblestar" && mounts+=("$config/nibblestar") \
  && mount -o remount,bind,ro "$config/nibblestar" || fail "cannot mount read-only"
run_game "$work/romount.log" env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$(fresh romount-run)" "$program" \
  || case_failed "no window, or it did not close"
expect_told_once "$work/romount.log" "$config/nibblestar/settings.reg" "Read-only file system"
cmp -s "$config/nibblestar/settings.reg" "$work/romount.before" || case_failed "the old file changed"
echo "$case: $(head -1 "$work/romount.log")"

case="a folder in the settings file's place"
config=$(fresh folder)
mkdir -p "$config/nibblestar/settings.reg/inside"
run_game "$work/folder.log" env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$(fresh folder-run)" "$program" \
  || case_failed "no window, or it did not close"
expect_told_once "$work/folder.log" "$config/nibblestar/settings.reg" "Is a directory"
[[ -d $config/nibblestar/settings.reg/inside ]] || case_failed "the folder was touched"
echo "$case: $(head -1 "$work/folder.log")"

case="a pipe in the settings file's place"
config=$(fresh pipe)
mkdir "$config/nibblestar"
mkfifo "$config/nibblestar/settings.reg"
run_game "$work/pipe.log" env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$(fresh pipe-run)" "$program" \
  || case_failed "no window, or it did not close (blocked on the pipe?)"
[[ -p $config/nibblestar/settings.reg.damaged && -f $config/nibblestar/settings.reg ]] \
  || case_failed "the pipe is not kept aside, or no file took its place"
[[ $code == 0 ]] || case_failed "exit code $code"
echo "$case: $(head -1 "$work/pipe.log")"

# --- no home folder ------------------------------------------------------------
case="no home at all (the other user, whose home is not there)"
home=$(getent passwd $other | cut -d: -f6)
[[ ! -d $home ]] || fail "user $other has a home folder $home; this case needs one without"
before=$(ls -a /)
run_game "$work/nohome.log" as_other env -u HOME -u XDG_CONFIG_HOME XDG_RUNTIME_DIR="$(fresh nohome-run $other)" \
  "$program" || case_failed "no window, or it did not close"
[[ $(grep -c "found no home folder" "$work/nohome.log") -eq 1 && $(grep -c . "$work/nohome.log") -eq 1 ]] \
  || case_failed "not said once: $(cat "$work/nohome.log")"
[[ $(ls -a /) == "$before" ]] || case_failed "something was made in /"
[[ $code == 0 ]] || case_failed "exit code $code"
echo "$case: $(head -1 "$work/nohome.log")"

case="root without HOME: the password database's home"
roothome=$(fresh roothome)
run_game "$work/roothome.log" unshare -m sh -c \
  "mount --bind '$roothome' /root && exec env -u HOME -u XDG_CONFIG_HOME XDG_RUNTIME_DIR='$(fresh roothome-run)' '$program'" \
  || case_failed "no window, or it did not close"
[[ -f $roothome/.config/nibblestar/settings.reg ]] || case_failed "no settings in the home folder: $(cat "$work/roothome.log")"
[[ ! -s $work/roothome.log ]] || case_failed "standard error: $(cat "$work/roothome.log")"
echo "$case: $(ls "$roothome/.config/nibblestar")"

# --- the lock's folder ---------------------------------------------------------------
own=/tmp/nibblestar-$other
planted+=("$own")

# Someone (root here) holds a lock file open to all in the folder given.
hold_lock() {  # folder
  touch "$1/Nibblestar.lock"
  chmod 666 "$1/Nibblestar.lock"
  flock "$1/Nibblestar.lock" sleep 60 &
  pids+=("$!")
  sleep 0.2
}

windows() { xdotool search --name '^Nibblestar$' 2>/dev/null | wc -l; }

case="XDG_RUNTIME_DIR open to all, a lock held in it"
rm -rf "$own"
runtime=$(fresh open-run)
chmod 1777 "$runtime"
hold_lock "$runtime"
run_game "$work/open.log" as_other env XDG_CONFIG_HOME="$(fresh open-config $other)" XDG_RUNTIME_DIR="$runtime" \
  "$program" || case_failed "no window: $(cat "$work/open.log")"
[[ -d $own && ! -L $own && $(stat -c %u:%a "$own") == "$other:700" ]] || case_failed "$own is not the user's own"
echo "$case: started, its lock in $(ls "$own" 2>/dev/null | tr '\n' ' ')"

case="/tmp/nibblestar-UID planted by someone else"
for plant in folder link file; do
  rm -rf "$own"
  case $plant in
    folder) mkdir -m 777 "$own"; hold_lock "$own" ;;
    link) mkdir -p -m 700 "$work/target"; chown $other "$work/target"; ln -s "$work/target" "$own" ;;
    file) echo x > "$own"; chmod 666 "$own" ;;
  esac
  run_game "$work/plant.log" as_other env -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$(fresh plant-config $other)" \
    "$program" || case_failed "$plant: no window: $(cat "$work/plant.log")"
  grep -q "runs without looking for another" "$work/plant.log" || case_failed "$plant: not said: $(cat "$work/plant.log")"
  echo "$case, a $plant: $(head -1 "$work/plant.log")"
done
rm -rf "$own"

case="XDG_RUNTIME_DIR owned by someone else: two copies at once"
runtime=$(fresh root-run)  # root's, 0700
config=$(fresh two-config $other)
settings_text "$work/settings" && mkdir -p "$config/nibblestar" && cp "$work/settings" "$config/nibblestar/" \
  && chown -R $other "$config"
as_other env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$runtime" "$program" > /dev/null 2> "$work/two-1.log" &
first=$!
pids+=("$first")
as_other env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$runtime" "$program" > /dev/null 2> "$work/two-2.log" &
second=$!
pids+=("$second")
sleep 4
count=$(windows)
[[ $count -eq 1 ]] || case_failed "$count windows"
for _ in 1 2 3 4 5 6; do xdotool key Escape 2>/dev/null; sleep 0.4; done
wait_end "$first" 5 && wait_end "$second" 5 || case_failed "Esc did not close the copy"
echo "$case: $count window; $(cat "$work/two-1.log" "$work/two-2.log" | head -1)"
rm -rf "$own"

if [[ $failures -ne 0 ]]; then
  echo "FAILED: $failures checks"
  exit 1
fi
echo "every case held"
exit 0
}
