#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Throughput of korvanel-study: cases per second for a 100,000-point grid with
# the CSV going to /dev/null, at --jobs 1 and --jobs 2 (best of three runs
# each, both measured in this one run), and the peak resident memory for grids
# of 10^4 and 10^6 points. Usage: bench/study_throughput.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }
case=examples/worked-example.txt
grid_100k=(--vary B=0.5:10.49:0.01 --vary D=0.5:5.45:0.05)  # 1000 x 100 points

seconds() {  # best wall time of three runs of the study with the given arguments
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$study" "$case" "$@" --csv /dev/null
    end=$(date +%s.%N)
    t=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
  done
  echo "$best"
}
peak_kib() {
  /usr/bin/time -f %M "$study" "$case" "$@" --csv /dev/null 2>&1 >/dev/null | tail -n 1
}

points=100000
one=$(seconds "${grid_100k[@]}" --jobs 1)
two=$(seconds "${grid_100k[@]}" --jobs 2)
rate1=$(awk "BEGIN { printf \"%.0f\", $points / $one }")
rate2=$(awk "BEGIN { printf \"%.0f\", $points / $two }")
printf 'jobs 1: %s cases/s (%.3f s)\n' "$rate1" "$one"
printf 'jobs 2: %s cases/s (%.3f s), %.2f times jobs 1 (targets: >= 100000 cases/s, >= 1.7 times)\n' \
  "$rate2" "$two" "$(awk "BEGIN { print $rate2 / $rate1 }")"
small=$(peak_kib --vary B=0.5:10.49:0.01 --vary D=1:10:1 --jobs 2)          # 10^4 points
large=$(peak_kib --vary B=0.5:10.49:0.01 --vary D=0.5:100.4:0.1 --jobs 2)   # 10^6 points
printf 'peak resident (KiB): 10^4 points %s, 10^6 points %s, ratio %.2f (target within 10%%)\n' \
  "$small" "$large" "$(awk "BEGIN { print $large / $small }")"
