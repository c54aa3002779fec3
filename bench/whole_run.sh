#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Whole-run cost of korvanel on the worked example against the floor: a minimal
# static C program that reads the same input and writes as many bytes.
# Instructions are counted by callgrind (repeatable on a busy machine), peak
# resident memory by /usr/bin/time. Usage: bench/whole_run.sh [path/to/korvanel]
set -euo pipefail
cd "$(dirname "$0")/.."

korvanel="${1:-build/app/korvanel}"
input=examples/worked-example.txt
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

[ -x "$korvanel" ] || { echo "build korvanel first: cmake --preset default && cmake --build --preset default" >&2; exit 1; }
gcc -O2 -static bench/baseline.c -o "$work/baseline"

bytes=$("$korvanel" < "$input" | wc -c)

instructions() {  # prints the instructions of one run of "$@" on the input
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" < "$input" > /dev/null 2> "$work/cg.err"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.err"
}
peak_kib() {  # prints the peak resident set in KiB of one run of "$@"
  /usr/bin/time -f %M "$@" < "$input" 2>&1 > /dev/null | tail -n 1
}

k_instr=$(instructions "$korvanel")
b_instr=$(instructions "$work/baseline" "$bytes")
k_rss=$(peak_kib "$korvanel")
b_rss=$(peak_kib "$work/baseline" "$bytes")

echo "output bytes:        $bytes"
printf 'instructions:        korvanel %s, baseline %s, ratio %.2f (target <= 2)\n' \
  "$k_instr" "$b_instr" "$(awk "BEGIN { print $k_instr / $b_instr }")"
printf 'peak resident (KiB): korvanel %s, baseline %s, ratio %.2f (target korvanel <= 1024)\n' \
  "$k_rss" "$b_rss" "$(awk "BEGIN { print $k_rss / $b_rss }")"
if [ -n "${SHOW_PROFILE:-}" ]; then
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$korvanel" < "$input" > /dev/null 2>&1
  callgrind_annotate "$work/cg.out" | sed -n '/file:function/,$p' | head -n 22
fi
