#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The cost of the settlement check on a layered soil: projects of 40 and 1000
# layers (0.5 m each, sand and clay in turn, the clay in e-log sub-layers of
# 0.25 m and, in a third run, of 0.01 m; the clay gives c_u and phi', so each
# SLU combination checks it for bearing as a weaker layer), `check` on one
# core, 1000 layers of 4 mm (every one within the failure depth, each clay
# checked drained and undrained), and the width search over 1000 widths with
# the settlement in it (--required-width-for sle) on 40 layers; the best of
# three wall times and the peak resident memory.
# Usage: bench/settlement.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

project() {  # project LAYERS SUBLAYER [THICKNESS]
  local h="${3:-0.5}"
  printf '[soil]\nGam1 = 18\nGam2 = 19\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 30\nC = 0\nZw = 3\n'
  printf '[foundation]\nB = 2\nD = 1\n'
  printf '[[load]]\nname = "G1"\nkind = "G1"\nV = 300\n[[load]]\nname = "office"\nkind = "Q"\ncategory = "B"\nV = 80\n'
  printf '[check]\ncode = "ntc2018"\n'
  for ((i = 0; i < $1; i++)); do
    if ((i % 2 == 0)); then
      printf '[[layer]]\nname = "s%d"\nmaterial = "coarse"\nthickness = %s\ngamma = 19\ngamma_sat = 20\n' "$i" "$h"
      printf 'E_oed = 30000\nE = 25000\nnu = 0.3\n'
    else
      printf '[[layer]]\nname = "c%d"\nmaterial = "fine"\nthickness = %s\ngamma = 18\ngamma_sat = 19\n' "$i" "$h"
      printf 'Cc = 0.3\nCr = 0.05\ne0 = 1.0\nOCR = 1.2\nE_u = 8000\ncu = 40\nFi = 24\nC = 5\n'
    fi
  done
  printf '[settlement]\ns_adm = 0.05\nmethods = ["oedometric", "elastic"]\nsublayer = %s\n' "$2"
}

# Every layer a clay that consolidates (each one's top within the reach of
# the one above, so the consolidation runs to the last layer), with LOADS
# load cases: the settlement's cost in the number of layers.
clays() {  # clays LAYERS LOADS
  printf '[soil]\nGam1 = 18\nGam2 = 18\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = 24\nC = 5\nZw = 3\n'
  printf '[foundation]\nB = 2\nD = 1\n[[load]]\nname = "G1"\nkind = "G1"\nV = 300\n'
  for ((k = 1; k < $2; k++)); do printf '[[load]]\nname = "q%d"\nkind = "Q"\ncategory = "B"\nV = %d\n' "$k" $((5 + k)); done
  printf '[check]\ncode = "ntc2018"\n'
  for ((i = 0; i < $1; i++)); do
    printf '[[layer]]\nname = "c%d"\nmaterial = "fine"\nthickness = 0.5\ngamma = 18\ngamma_sat = 19\n' "$i"
    printf 'Cc = 0.3\nCr = 0.05\ne0 = 1.0\nOCR = 1.2\nFi = 24\nC = 5\n'
  done
  printf '[settlement]\ns_adm = 0.05\nsublayer = 0.25\n'
}

# shellcheck source=bench/timing.sh
source bench/timing.sh

project 40 0.25 > "$dir/p40.toml"
project 1000 0.25 > "$dir/p1000.toml"
project 1000 0.01 > "$dir/p1000-thin.toml"
project 1000 0.25 0.004 > "$dir/p1000-near.toml"
clays 100 2 > "$dir/c100.toml"
clays 1000 2 > "$dir/c1000.toml"
clays 999 6 > "$dir/c999x6.toml"
printf '%-44s %10s %10s\n' run seconds "peak KiB"
for run in "check p40.toml" "check p1000.toml" "check p1000-thin.toml" "check p1000-near.toml" \
           "check c100.toml" "check c1000.toml" "check c999x6.toml" \
           "check p40.toml --required-width --required-width-for sle --width-range 0.5:10.49:0.01"; do
  read -r -a args <<< "$run"
  args[1]="$dir/${args[1]}"
  printf '%-44s %10.3f %10s\n' "${run:0:44}" "$(seconds "${args[@]}")" "$(peak_kib "${args[@]}")"
done
