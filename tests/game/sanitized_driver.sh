#!/bin/sh
# Builds the headless driver with AddressSanitizer and UndefinedBehaviorSanitizer
# in its own folder and plays a random session of the given number of ticks.
# Any sanitizer report fails the run.
set -eu
source_dir=$1
build_dir=$2
ticks=$3
"$(dirname "$0")/sanitized_build.sh" "$source_dir" "$build_dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build_dir/nibblestar-driver" --mode play --random-keys 7 --ticks "$ticks" > "$build_dir/session.jsonl"
tail -1 "$build_dir/session.jsonl"
grep -q '"what":"session_end"' "$build_dir/session.jsonl"
