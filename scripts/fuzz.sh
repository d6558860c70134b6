#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (seconds, default 60) on a copy
# of its seed corpus. Any crash or sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${NIMBREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
# Clang 14 cannot emit coroutines with coverage and the function-type check together ("Cannot represent
# a difference across sections"), so that one UndefinedBehaviorSanitizer check is left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all"
flags="$flags -fno-omit-frame-pointer -O1"
# In unity batches, as every build (the developer's build compiles each header alone too:
# NIMBREL_HEADER_CHECK), with line tables only: a report still names file and line.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DNIMBREL_CORE_ONLY=ON -DNIMBREL_TESTS=OFF \
  -DNIMBREL_BENCHMARKS=OFF -DNIMBREL_FUZZERS=ON -DNIMBREL_WERROR=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build" --parallel "$(nproc)"
for fuzzer in "$build"/fuzz/*_fuzz; do
  name="$(basename "$fuzzer")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  echo "== fuzzing $name for ${seconds}s"
  log="$build/$name.log"
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
      -artifact_prefix="$build/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name failed"
    exit 1
  fi
  tail -n 2 "$log"
done
