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
# NIMBREL_HEADER_CHECK), each target's files in one batch as CI builds them, with line tables only: a
# report still names file and line.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DNIMBREL_CORE_ONLY=ON -DNIMBREL_TESTS=OFF \
  -DNIMBREL_BENCHMARKS=OFF -DNIMBREL_FUZZERS=ON -DNIMBREL_WERROR=OFF -DNIMBREL_UNITY_BATCH_SIZE=0 \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build" --parallel "$(nproc)"
# fuzz <fuzzer>: runs one target on its own copy of the corpus and prints, in one write, the end of its log
# (on a failure, more of it).
fuzz() {
  local fuzzer="$1" name corpus log
  name="$(basename "$fuzzer")"
  corpus="$build/corpus/$name"
  log="$build/$name.log"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
      -artifact_prefix="$build/$name-" "$corpus" >"$log" 2>&1; then
    printf '== %s failed\n%s\n' "$name" "$(tail -n 60 "$log")"
    return 1
  fi
  printf '== fuzzed %s for %ss\n%s\n' "$name" "$seconds" "$(tail -n 2 "$log")"
}
# Each target fuzzes on one core: as many run side by side as there are cores, each for its whole time.
status=0
running=0
for fuzzer in "$build"/fuzz/*_fuzz; do
  if ((running == $(nproc))); then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz "$fuzzer" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
