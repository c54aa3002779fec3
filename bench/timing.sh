# SPDX-License-Identifier: Apache-2.0
# Sourced by the benchmark scripts that time korvanel-study ($study) on one
# core with the CSV going to /dev/null.

# The best wall time of three runs with the given arguments (a run that ends
# with a status other than 0, a width search without a width, still counts).
seconds() {
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$study" "$@" --csv /dev/null --jobs 1 || true
    end=$(date +%s.%N)
    t=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
  done
  echo "$best"
}

# The peak resident memory of one run, KiB.
peak_kib() { /usr/bin/time -f %M "$study" "$@" --csv /dev/null --jobs 1 2>&1 >/dev/null | tail -n 1; }
