#!/usr/bin/env bash
# The generator built with clang instead of GCC makes the files of the
# checksum table too. Another compiler stands in for another machine: clang
# takes the arguments of a call in another order than GCC for x86-64 (as
# GCC for arm64 does), so two random draws in the arguments of one call,
# which make other pictures on arm64, fail this test on x86-64 as well.
# Exits 77 (skipped) without clang.
#   clang_generator.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=${1:?usage: clang_generator.sh <source folder> <build folder>}
build_dir=${2:?usage: clang_generator.sh <source folder> <build folder>}
command -v clang++ > /dev/null || { echo "skipped: clang++ is missing"; exit 77; }
{
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNIBBLE_TESTS=OFF -DNIBBLE_BENCH=OFF &&
    cmake --build "$build_dir" --target datagen -j 4
} > "$build_dir.log" 2>&1 || { tail -20 "$build_dir.log"; echo "FAILED: the clang build of the generator"; exit 1; }
exec "$source_dir/scripts/data-checksums" check "$build_dir/tools/datagen/datagen"
