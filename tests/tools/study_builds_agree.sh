#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# The Windows korvanel-study (under Wine) against the Linux one on the same
# studies: the same CSV and chart bytes, the same messages and exit status.
# The commands are spelled as such: the flat form's note would name the
# different paths of the two CSVs.
# Usage: study_builds_agree.sh WINDOWS_EXE LINUX_BINARY EXAMPLES_DIR
set -u
export WINEDEBUG=-all  # Wine's own notes would mix with the messages compared
windows=$1
linux=$2
cd "$3" || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
# Both files the same bytes, or both absent.
same() {
  if [ -e "$1" ] || [ -e "$2" ]; then cmp -s "$1" "$2"; fi
}
check() {
  rm -f "$scratch/l.csv"
  # Messages on standard error end with CR LF on Windows, as its consoles expect.
  # A Wine start that fails before the program runs (status 1, nothing written)
  # is tried again, twice at most.
  for attempt in 1 2 3; do
    rm -f "$scratch/w.csv"
    wine "$windows" "$@" --csv "$scratch/w.csv" 2> "$scratch/w.crlf"; ws=$?
    [ "$ws" -eq 1 ] && [ ! -s "$scratch/w.crlf" ] && [ ! -e "$scratch/w.csv" ] || break
    echo "wine did not start $windows (attempt $attempt): starting it again" >&2
  done
  tr -d '\r' < "$scratch/w.crlf" > "$scratch/w.err"
  "$linux" "$@" --csv "$scratch/l.csv" 2> "$scratch/l.err"; ls=$?
  if [ "$ws" -ne "$ls" ] || ! same "$scratch/w.csv" "$scratch/l.csv" || ! same "$scratch/w.err" "$scratch/l.err"; then
    echo "differs: $*" >&2
    diff "$scratch/w.csv" "$scratch/l.csv" | head -n 6 >&2
    diff "$scratch/w.err" "$scratch/l.err" | head -n 6 >&2
    failed=1
  fi
}
check sweep worked-example.txt --vary B=1:4:0.25 --vary D=1,1.5,2
for attempt in 1 2 3; do
  wine "$windows" sweep worked-example.txt --vary B=1:4:0.25 --vary D=1,1.5,2 --chart "$scratch/w.svg" > /dev/null && break
done
"$linux" sweep worked-example.txt --vary B=1:4:0.25 --vary D=1,1.5,2 --chart "$scratch/l.svg" > /dev/null
cmp "$scratch/w.svg" "$scratch/l.svg" >&2 || { echo "the charts differ" >&2; failed=1; }
check sweep cohesive-soil.txt dry-sand.txt inclined-ground.txt water-above-base.txt water-within-b.txt worked-example.txt
check sweep dry-sand.txt --vary V=200:1200:100 --required-width --safety-factor 3
check sweep worked-example.txt --vary Fi=0:90:7.5 --vary BsuL=-1,0,1
check sweep worked-example.txt --vary B=1:x:1
# Project files: the combinations of load cases, the seismic step over a grid
# of Fi whose first points fail (k_h >= tan Fi), the width search.
check check footing-wind.toml
check check footing-seismic.toml --vary Fi=5:35:5
check check footing-seismic.toml --required-width
check check footing-layers.toml
check check footing-layers.toml --required-width --required-width-for sle
check check wall-footing.toml --combinations all
# Reliability: every distribution, a correlation and FORM; the CSV of a grid,
# then the summary and JSON of one point (the same generator, quantiles and
# engine bits on both systems).
random="--random Fi=normal(32,2) --random V=gumbel(550,55) --random C=lognormal(5,2)
  --random D=truncnormal(1.5,0.3,1,2) --random omega=uniform(0,6) --correlation Fi,C=-0.4 --form --seed 3"
# shellcheck disable=SC2086
check reliability worked-example.txt $random --samples 5000 --vary B=1.5,2,2.5
for attempt in 1 2 3; do
  # shellcheck disable=SC2086
  wine "$windows" reliability worked-example.txt $random --samples 20000 --json "$scratch/w.json" > "$scratch/w.txt" && break
done
# shellcheck disable=SC2086
"$linux" reliability worked-example.txt $random --samples 20000 --json "$scratch/l.json" > "$scratch/l.txt"
if ! cmp "$scratch/w.txt" "$scratch/l.txt" >&2 || ! cmp "$scratch/w.json" "$scratch/l.json" >&2; then
  echo "the reliability summaries differ" >&2
  failed=1
fi
# Importance sampling about two design points, with subset simulation beside
# it: the mixture's weights and the chains.
is="--random V=normal(958.6,229.26) --method is --samples 2000 --target-beta 3.5"
for attempt in 1 2 3; do
  # shellcheck disable=SC2086
  wine "$windows" reliability worked-example.txt $is --json "$scratch/w.json" > "$scratch/w.txt" && break
  [ -s "$scratch/w.json" ] && break
done
# shellcheck disable=SC2086
"$linux" reliability worked-example.txt $is --json "$scratch/l.json" > "$scratch/l.txt"
if ! cmp "$scratch/w.txt" "$scratch/l.txt" >&2 || ! cmp "$scratch/w.json" "$scratch/l.json" >&2; then
  echo "the importance sampling summaries differ" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "korvanel-study: the Windows and Linux builds agree on every study"
exit "$failed"
