#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Monte Carlo throughput of korvanel-study against its CSV grid, both measured
# in this one run on this machine: samples per second of 10^6 samples of the
# worked example (Fi normal(32,2), V normal(550,55)) and grid points per second
# of the 100,000-point grid of bench/study_throughput.sh with the CSV going to
# /dev/null, best of three each, both at --jobs 2 (and the grid at --jobs 1);
# then the peak resident memory at 10^4 and 10^7 samples.
# Usage: bench/reliability_throughput.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }
case=examples/worked-example.txt
grid=(--vary B=0.5:10.49:0.01 --vary D=0.5:5.45:0.05 --csv /dev/null)  # 1000 x 100 points
random=(--random 'Fi=normal(32,2)' --random 'V=normal(550,55)')

seconds() {  # best wall time of three runs of the study with the given arguments
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$study" "$case" "$@" > /dev/null
    end=$(date +%s.%N)
    t=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
  done
  echo "$best"
}
rate() { awk "BEGIN { printf \"%.0f\", $1 / $2 }"; }

samples=1000000
points=100000
mc=$(seconds "${random[@]}" --samples "$samples" --jobs 2)
grid2=$(seconds "${grid[@]}" --jobs 2)
grid1=$(seconds "${grid[@]}" --jobs 1)
mc_rate=$(rate "$samples" "$mc")
grid2_rate=$(rate "$points" "$grid2")
grid1_rate=$(rate "$points" "$grid1")
printf 'Monte Carlo, --jobs 2: %s samples/s (%.3f s)\n' "$mc_rate" "$mc"
printf 'CSV grid, --jobs 2:    %s points/s (%.3f s); Monte Carlo / grid %.2f (target >= 4)\n' \
  "$grid2_rate" "$grid2" "$(awk "BEGIN { print $mc_rate / $grid2_rate }")"
printf 'CSV grid, --jobs 1:    %s points/s (%.3f s); Monte Carlo on 2 jobs / grid on 1 %.2f\n' \
  "$grid1_rate" "$grid1" "$(awk "BEGIN { print $mc_rate / $grid1_rate }")"
peak_kib() {
  /usr/bin/time -f %M "$study" "$case" "${random[@]}" --samples "$1" --jobs 2 2>&1 >/dev/null | tail -n 1
}
small=$(peak_kib 10000)
large=$(peak_kib 10000000)
printf 'peak resident (KiB): 10^4 samples %s, 10^7 samples %s, ratio %.2f (target: flat)\n' \
  "$small" "$large" "$(awk "BEGIN { print $large / $small }")"
