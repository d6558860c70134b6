#!/usr/bin/env bash
# Configures and builds everything (the program, every test and benchmark) in each build type given
# (Debug, Release, RelWithDebInfo or MinSizeRel; default Release), as a person or a packager builds it,
# with warnings as errors: each type in a folder of its own, build-<type in lower case>/ under
# NIMBREL_BUILD_ROOT (default: the repository). Arguments after "--" go to CMake when it configures, e.g.
#     scripts/build-types.sh Release MinSizeRel -- -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
# The build runs NIMBREL_BUILD_JOBS jobs at once (default: one per core). Fails at the first warning.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
types=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  types+=("$1")
  shift
done
[ "$#" -gt 0 ] && shift
[ "${#types[@]}" -gt 0 ] || types=(Release)

for type in "${types[@]}"; do
  case "$type" in
    Debug | Release | RelWithDebInfo | MinSizeRel) ;;
    *)
      echo "build-types: unknown build type \"$type\" (Debug, Release, RelWithDebInfo or MinSizeRel)" >&2
      exit 2
      ;;
  esac
done

for type in "${types[@]}"; do
  build="${NIMBREL_BUILD_ROOT:-$root}/build-${type,,}"
  echo "== $type in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DNIMBREL_WERROR=ON "$@"
  cmake --build "$build" --parallel "${NIMBREL_BUILD_JOBS:-$(nproc)}"
done
