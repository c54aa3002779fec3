#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The cost of forming and checking every admissible combination of a
# project's load cases: projects of 2, 4, 8, 12 and 16 loads (a quarter of
# them permanent, each its own source; the rest variable actions of several
# categories with H at 1.5 m), `check` and `check --required-width` on one
# core, the combinations counted by --list-combinations, the best of three
# wall times and the peak resident memory of each.
# Usage: bench/combinations.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

project() {  # project LOADS: a strip footing on sand with LOADS load cases
  local loads=$1 permanent=$(( ($1 + 3) / 4 )) categories=(B wind snow C A thermal)
  printf '[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 32\nC = 0\nZw = 10\n'
  printf '[foundation]\nB = 3\nD = 1\n'
  for ((i = 0; i < permanent; i++)); do
    printf '[[load]]\nname = "g%d"\nkind = "G%d"\nV = %d\nH = %d\n' "$i" $((1 + i % 2)) $((150 + 10 * i)) $((5 * i))
  done
  for ((i = 0; i < loads - permanent; i++)); do
    printf '[[load]]\nname = "q%d"\nkind = "Q"\ncategory = "%s"\nV = %d\nH = %d\nh = 1.5\n' \
      "$i" "${categories[i % 6]}" $((20 + 7 * i)) $((3 * i))
  done
  printf '[check]\ncode = "ntc2018"\n'
}

# shellcheck source=bench/timing.sh
source bench/timing.sh

printf '%6s %13s %10s %10s %20s %12s\n' loads combinations "check s" "peak KiB" "--required-width s" "peak KiB"
for n in 2 4 8 12 16; do
  file="$dir/p$n.toml"
  project "$n" > "$file"
  count=$("$study" check "$file" --list-combinations 2>&1 >/dev/null | sed 's/.*note: \([0-9]*\) combinations/\1/')
  printf '%6d %13s %10.3f %10s %20.3f %12s\n' "$n" "$count" "$(seconds check "$file")" "$(peak_kib check "$file")" \
    "$(seconds check "$file" --required-width)" "$(peak_kib check "$file" --required-width)"
done
