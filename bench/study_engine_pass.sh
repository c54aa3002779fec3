#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Instructions (callgrind) of one width-search study at --jobs 1, the measure
# of the engine pass that tests the failure flags once per evaluation:
#   bench/study_engine_pass.sh [STUDY_BINARY [REFERENCE_BINARY]]
# With a reference build (for example the previous release), both are counted
# in the same run, their CSV compared byte for byte, and the ratio printed.
# Outside valgrind: valgrind runs the x87 at 64-bit (double) precision, so the
# numbers it computes differ in the last digits from a native run.
set -eu
cd "$(dirname "$0")/.."
study=${1:-build/study/korvanel-study}
reference=${2:-}
args="examples/worked-example.txt --vary V=100:2000:10 --required-width --jobs 1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
count() {
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file="$scratch/cg" "$1" $args > /dev/null 2> "$scratch/err"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/err"
}
mine=$(count "$study")
echo "instructions: $mine ($study)"
if [ -n "$reference" ]; then
  theirs=$(count "$reference")
  echo "instructions: $theirs ($reference)"
  awk "BEGIN { printf \"ratio: %.3f (target: at most 0.6)\\n\", $mine / $theirs }"
  # shellcheck disable=SC2086
  "$study" $args > "$scratch/mine.csv"
  # shellcheck disable=SC2086
  "$reference" $args > "$scratch/theirs.csv"
  cmp "$scratch/mine.csv" "$scratch/theirs.csv" && echo "output: the same bytes"
fi
