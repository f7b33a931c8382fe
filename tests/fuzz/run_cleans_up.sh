#!/usr/bin/env bash
# tests/fuzz/run leaves nothing behind: run with TMPDIR pointing at a folder
# of its own, its targets' files are made there while they fuzz, and SIGTERM
# (then, in a second run, SIGINT) ends it within 10 s with that folder empty.
# Uses the targets a build made already (NIBBLE_FUZZ_PREBUILT=1 and
# NIBBLE_FUZZ_BUILD as the short fuzz tests have them).
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

for signal in TERM INT; do
  tmp=$work/tmp-$signal
  mkdir -p "$tmp"
  # As from a terminal: a job in the background of a script would start with
  # SIGINT ignored.
  TMPDIR=$tmp NIBBLE_FUZZ_JOBS=2 env --default-signal=INT "$here/run" 60 scene_file settings_file \
    >"$work/run-$signal.log" 2>&1 &
  run=$!
  # Until both targets have made their files in the run's scratch folder.
  made=""
  for _ in $(seq 300); do
    if [[ $(find "$tmp" -mindepth 2 -name 'nibble_*_fuzz_*' 2>/dev/null | wc -l) -ge 2 ]]; then
      made=1
      break
    fi
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $made ]]; then
    kill "$run" 2>/dev/null
    wait "$run"
    code=$?
    [[ $code -eq 77 ]] && { echo "skipped: $(tail -1 "$work/run-$signal.log")"; exit 77; }
    fail "the targets made no files under TMPDIR (run exit $code): $(ls -R "$tmp"; tail -5 "$work/run-$signal.log")"
  fi
  kill "-$signal" "$run"
  for _ in $(seq 100); do
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$run" 2>/dev/null && { kill -KILL "$run"; fail "still running 10 s after SIG$signal"; }
  wait "$run"
  code=$?
  left=$(ls -A "$tmp")
  [[ -z $left ]] || fail "left in TMPDIR after SIG$signal: $left"
  echo "SIG$signal: ended with $code, nothing left in TMPDIR"
done
