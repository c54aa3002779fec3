#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# korvanel-study's Monte Carlo against its NumPy peer (bench/numpy_peer.py),
# back to back in one run on one core (taskset -c 0): the worked example with
# Fi normal(32,2) and V normal(550,55), 10^7 samples each (SAMPLES to change
# it), and the ratio of the two rates. NumPy from Debian's python3-numpy
# (scripts/install-dependencies --bench).
# Usage: bench/numpy_peer.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }
python="${PYTHON:-/usr/bin/python3}"  # Debian's, where python3-numpy installs
"$python" -c 'import numpy' 2> /dev/null || { echo "NumPy is missing: scripts/install-dependencies --bench" >&2; exit 1; }
samples="${SAMPLES:-10000000}"
pin=(taskset -c 0)
command -v taskset > /dev/null || pin=()

peer=$(OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 "${pin[@]}" "$python" bench/numpy_peer.py "$samples")
echo "$peer"
numpy_rate=$(echo "$peer" | sed -n 's/.*, \([0-9]*\) samples\/s/\1/p')

start=$(date +%s.%N)
"${pin[@]}" "$study" reliability examples/worked-example.txt --random 'Fi=normal(32,2)' --random 'V=normal(550,55)' \
  --samples "$samples" --jobs 1 --json /dev/null > /dev/null
end=$(date +%s.%N)
awk -v n="$samples" -v s="$start" -v e="$end" -v peer="$numpy_rate" 'BEGIN {
  t = e - s; rate = n / t
  printf "korvanel-study: %d samples, %.3f s, %.0f samples/s\n", n, t, rate
  printf "ratio korvanel-study / numpy: %.2f\n", rate / peer
}'
