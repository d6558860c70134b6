#!/usr/bin/env bash
# Checks that every C++ file in the repository keeps the style in .clang-format. Prints each file that
# differs and fails when there is one; `scripts/check-format.sh --fix` rewrites them instead. The
# argument after the option, if any, is the repository root (default: the one holding this script).
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find core app platform tests bench fuzz -name '*.cpp' -o -name '*.h')
if [ "$fix" -eq 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over all files; each line that differs is reported as "<file>:<line>:<col>: error: ...".
report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1 >/dev/null)" || true
differing="$(printf '%s\n' "$report" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)"
if [ -n "$differing" ]; then
  printf '%s\n' "$differing" | sed 's/^/  /'
  echo "check-format: $(printf '%s\n' "$differing" | wc -l) file(s) differ from .clang-format (scripts/check-format.sh --fix rewrites them)"
  exit 1
fi
echo "check-format: ${#files[@]} files keep to .clang-format"
