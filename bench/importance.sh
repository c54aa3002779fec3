#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The cost of importance sampling with one design point and with two: the
# worked example with V normal(550,55) (one failure region) and with V
# normal(958.6,229.26) (two: large V by bearing, small V by the load's
# inclination), on one core. FORM's search of the design points alone
# (--samples 0 --form), subset simulation alone (--method subset, which
# importance sampling runs beside it), and importance sampling with 10^5 and
# 10^6 samples: the cost of a sample is the difference of the last two over
# 9 x 10^5, what the search and subset simulation cost cancelling. The best
# wall time of three runs.
# Usage: bench/importance.sh [path/to/korvanel-study]
set -euo pipefail
cd "$(dirname "$0")/.."

study="${1:-build/study/korvanel-study}"
[ -x "$study" ] || { echo "build korvanel-study first: cmake --workflow --preset test" >&2; exit 1; }

# shellcheck source=bench/timing.sh
source bench/timing.sh
best() { best_of_three reliability examples/worked-example.txt "$@" --jobs 1; }

printf '%-26s %9s %11s %10s %10s %13s\n' case "FORM (s)" "subset (s)" "IS 1e5 (s)" "IS 1e6 (s)" "a sample (us)"
for dist in "V=normal(550,55)" "V=normal(958.6,229.26)"; do
  form=$(best --random "$dist" --samples 0 --form)
  subset=$(best --random "$dist" --method subset)
  small=$(best --random "$dist" --method is --samples 100000)
  large=$(best --random "$dist" --method is --samples 1000000)
  points=$("$study" reliability examples/worked-example.txt --random "$dist" --samples 0 --form |
           grep -c '^  [0-9]*: beta' || true)
  per=$(awk "BEGIN { printf \"%.3f\", ($large - $small) / 900000 * 1e6 }")
  printf '%-26s %9.3f %11.3f %10.3f %10.3f %13s\n' "$points point(s)" "$form" "$subset" "$small" "$large" "$per"
done
