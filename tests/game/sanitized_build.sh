#!/bin/sh
# Configures and builds the headless driver with AddressSanitizer (its leak
# checker included) and UndefinedBehaviorSanitizer in a folder of its own:
#   sanitized_build.sh SOURCE_DIR BUILD_DIR
# The build's output goes to BUILD_DIR.*.log and is shown only on failure.
set -eu
source_dir=$1
build_dir=$2
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNIBBLE_SANITIZE=ON -DNIBBLE_TESTS=OFF -DNIBBLE_BENCH=OFF > "$build_dir.configure.log" 2>&1 \
  || { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" -j4 --target nibblestar-driver > "$build_dir.build.log" 2>&1 \
  || { tail -50 "$build_dir.build.log"; exit 1; }
