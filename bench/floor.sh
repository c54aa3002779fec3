#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# korvanel-study's Monte Carlo against its floor (bench/floor.c, the same
# limit state in double with the same draws and vector functions, nothing
# else) and its NumPy peer (bench/numpy_peer.py), in one run on one core
# (taskset -c 0), 10^7 samples each (SAMPLES to change it):
#   - the worked example, Fi normal(32,2) and V normal(550,55), under
#     bearing, sliding and both: the floor, NumPy and korvanel-study;
#   - five inputs (Fi, C lognormal, V, H, Zw), each limit state: NumPy and
#     korvanel-study;
#   - the instructions a sample of the floor and of korvanel-study on the
#     worked example (callgrind, 10^6 samples; valgrind runs the AVX2 code).
# Prints each rate and the ratios. Needs gcc, Random123, NumPy and valgrind
# (scripts/install-dependencies --bench).
# Usage: bench/floor.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }
python="${PYTHON:-/usr/bin/python3}"
"$python" -c 'import numpy' 2> /dev/null || { echo "NumPy is missing: scripts/install-dependencies --bench" >&2; exit 1; }
samples="${SAMPLES:-10000000}"
pin=(taskset -c 0)
command -v taskset > /dev/null || pin=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The floor as wide as the processor runs, and the AVX2 one for callgrind.
build_floor() {  # build_floor WIDTH FLAGS...
  local width=$1
  shift
  gcc -O3 -std=c11 -ffp-contract=off -fno-math-errno "$@" -DWIDTH="$width" bench/floor.c -o "$work/floor$width" -lmvec -lm
}
build_floor 4 -mavx2 -mfma
floor="$work/floor4"
width=4
if grep -qw avx512f /proc/cpuinfo; then
  build_floor 8 -mavx512f
  floor="$work/floor8"
  width=8
fi
echo "vector width: $width doubles"

rate() { sed -n 's/.*, \([0-9]*\) samples\/s/\1/p'; }
study_rate() {  # study_rate LIMIT-STATE RANDOM...
  local state=$1 start end
  shift
  start=$(date +%s.%N)
  "${pin[@]}" "$study" reliability examples/worked-example.txt "$@" --samples "$samples" --jobs 1 \
    --limit-state "$state" --json /dev/null > /dev/null
  end=$(date +%s.%N)
  awk -v n="$samples" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", n / (e - s) }'
}

worked=(--random 'Fi=normal(32,2)' --random 'V=normal(550,55)')
five=(--random 'Fi=normal(32,2)' --random 'C=lognormal(5,1)' --random 'V=normal(550,55)' --random 'H=normal(50,10)'
  --random 'Zw=normal(2.5,0.5)')
printf '%-22s %14s %14s %14s %12s %12s\n' case floor/s numpy/s korvanel/s "vs numpy" "floor/korv"
for state in bearing sliding both; do
  f=$("${pin[@]}" "$floor" "$samples" "$state" | rate)
  n=$(OPENBLAS_NUM_THREADS=1 "${pin[@]}" "$python" bench/numpy_peer.py "$samples" --limit-state "$state" | rate)
  k=$(study_rate "$state" "${worked[@]}")
  awk -v c="worked, $state" -v f="$f" -v n="$n" -v k="$k" \
    'BEGIN { printf "%-22s %14d %14d %14d %12.2f %12.2f\n", c, f, n, k, k / n, f / k }'
done
for state in bearing sliding both; do
  n=$(OPENBLAS_NUM_THREADS=1 "${pin[@]}" "$python" bench/numpy_peer.py "$samples" --five --limit-state "$state" | rate)
  k=$(study_rate "$state" "${five[@]}")
  awk -v c="five inputs, $state" -v n="$n" -v k="$k" \
    'BEGIN { printf "%-22s %14s %14d %14d %12.2f %12s\n", c, "-", n, k, k / n, "-" }'
done

if command -v valgrind > /dev/null; then
  count() { valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" > /dev/null 2> "$work/cg.err"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.err"; }
  n=1000000
  for state in bearing sliding; do
    f=$(count "$work/floor4" "$n" "$state")
    k=$(count "$study" reliability examples/worked-example.txt "${worked[@]}" --samples "$n" --jobs 1 \
      --limit-state "$state" --json /dev/null)
    awk -v s="$state" -v f="$f" -v k="$k" -v n="$n" \
      'BEGIN { printf "instructions a sample, %s (AVX2): floor %.0f, korvanel %.0f, ratio %.2f\n", s, f / n, k / n, k / f }'
  done
fi
