#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The cost of importance sampling with one design point and with two: the
# worked example with V normal(550,55) (one failure region) and with V
# normal(958.6,229.26) (two: large V by bearing, small V by the load's
# inclination), each with FORM's search of the design points and 10^5
# samples on one core; then the cost per sample, and FORM's search alone
# (--samples 0 --form). The best wall time of three runs.
# Usage: bench/importance.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }

best() {  # best ARGS...: the best wall time of three runs, seconds
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$study" reliability examples/worked-example.txt "$@" --jobs 1 > /dev/null || true
    end=$(date +%s.%N)
    t=$(awk "BEGIN { print $end - $start }")
    if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
  done
  echo "$best"
}

printf '%-34s %12s %12s %16s\n' case "FORM (s)" "IS 1e5 (s)" "per sample (us)"
for dist in "V=normal(550,55)" "V=normal(958.6,229.26)"; do
  form=$(best --random "$dist" --samples 0 --form)
  is=$(best --random "$dist" --method is --samples 100000)
  points=$("$study" reliability examples/worked-example.txt --random "$dist" --samples 0 --form |
           grep -c '^  [0-9]*: beta' || true)
  per=$(awk "BEGIN { printf \"%.3f\", ($is - $form) / 100000 * 1e6 }")
  printf '%-34s %12.3f %12.3f %16s\n' "$dist, $points point(s)" "$form" "$is" "$per"
done
