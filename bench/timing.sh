# SPDX-License-Identifier: Apache-2.0
# Sourced by the benchmark scripts that time korvanel-study ($study) on one
# core with the CSV going to /dev/null.

# The best wall time of three runs of korvanel-study with exactly the given
# arguments (a run that ends with a status other than 0 still counts).
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$study" "$@" > /dev/null || true
    end=$(date +%s.%N)
    t=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
  done
  echo "$best"
}

# The same with the CSV to /dev/null on one core (a width search without a
# width still counts).
seconds() { best_of_three "$@" --csv /dev/null --jobs 1; }

# The peak resident memory of one run, KiB.
peak_kib() { /usr/bin/time -f %M "$study" "$@" --csv /dev/null --jobs 1 2>&1 >/dev/null | tail -n 1; }
