#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Two builds of korvanel-study on one battery of commands: every output byte
# the same (CSV, JSON, SVG, reports, shards and their merge, standard output
# and error, exit status), the reports compared without the line that quotes
# the command, whose path differs. For a change that must not change what the
# program writes: run it with the build before the change and the one after.
# Usage: tests/tools/same_outputs.sh OLD_BINARY NEW_BINARY
set -u
cd "$(dirname "$0")/../.." || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Both binaries run from paths of the same length: a report quotes the
# command, and the length of that line can move a page break.
mkdir "$scratch/old-bin" "$scratch/new-bin"
cp "$1" "$scratch/old-bin/korvanel-study" && cp "$2" "$scratch/new-bin/korvanel-study" || exit 1
old="$scratch/old-bin/korvanel-study"
new="$scratch/new-bin/korvanel-study"
export SOURCE_DATE_EPOCH=1700000000  # the reports' date

# The battery, run by one binary into one folder.
battery() {  # battery BINARY DIR
  local study=$1 out=$2 n=0
  mkdir -p "$out"
  run() {
    n=$((n + 1))
    (cd "$out" && "$study" "$@" > "$n.out" 2> "$n.err"; echo $? > "$n.status")
  }
  local here=$PWD
  for command in sweep check reliability merge factors project; do run "$command" --help; done
  run --help
  for code in ntc2018 ec7-da1 ntc2019; do run factors "$code"; done
  for f in "$here"/examples/*.txt; do
    run sweep "$f" --required-width --vary V=-100:3000:500 --vary ecc=-0.2:2:0.4 --csv "out$n.csv"
    run check "$f" --code ntc2018 --csv /dev/stdout --vary V=-100:2000:300 --vary H=-50:400:150
    run check "$f" --code ec7-da1 --required-width --vary V=100:3000:250 --csv /dev/stdout
    run check "$f" --code ntc2018 --analysis both --set cu=40 --report "r$n.html" --lang en
    run sweep "$f" --analysis both --set cu=40 --report "s$n.html" --csv /dev/stdout
  done
  for f in "$here"/examples/*.toml; do
    run check "$f" --csv /dev/stdout --combinations all
    run check "$f" --required-width --csv /dev/stdout
    run check "$f" --report "p$n.html" --csv /dev/null
    run check "$f" --combinations all --report "pa$n.html" --csv /dev/null
    for code in ec7-da1 ec7-da2; do run check "$f" --code "$code" --csv /dev/stdout; done
  done
  run check "$here/tests/data/wall-footing.txt" --code ntc2018 --csv /dev/stdout
  # A wall's base at a seismic site: the SLV resistances of a wall.
  { sed '/^\[check\]/,$d' "$here/examples/wall-footing.toml"
    sed -n '/^\[seismic\]/,/^\[check\]/p' "$here/examples/footing-seismic.toml" | sed '$d'
    printf '[[load]]\nname = "E"\nkind = "E"\nV = 0\nH = 30\nM = 45\n\n'
    sed -n '/^\[check\]/,$p' "$here/examples/wall-footing.toml"; } > "$out/wall-seismic.toml"
  for language in it en; do
    run check wall-seismic.toml --lang "$language" --report "w$n.html" --csv /dev/stdout
  done
  local random=(--random 'Fi=truncnormal(32,2,25,38)' --random 'V=gumbel(958.6,229.26)' --random 'C=lognormal(5,1)'
    --random 'H=uniform(20,80)' --correlation Fi,C=0.3)
  for state in bearing sliding both; do
    run reliability "$here/examples/worked-example.txt" "${random[@]}" --samples 200000 --limit-state "$state" \
      --json /dev/stdout --chart "h$n.svg"
  done
  run reliability "$here/examples/worked-example.txt" --random 'V=normal(958.6,229.26)' --method is --samples 20000 \
    --target-beta 3.8 --form --report "rel$n.html" --json /dev/stdout
  run reliability "$here/examples/worked-example.txt" --random 'Fi=weibull(1,2)'
  for k in 1 2 3; do
    run reliability "$here/examples/worked-example.txt" "${random[@]}" --samples 30000 --shard "$k/3" --json "part$k.json"
  done
  run merge part1.json part2.json part3.json --json /dev/stdout
}

battery "$old" "$scratch/old"
battery "$new" "$scratch/new"
# The reports quote the command, with the binary's own path: that line aside.
for f in "$scratch"/old/*.html "$scratch"/new/*.html; do
  [ -e "$f" ] && sed -i '/<td>Comando<\/td>\|<td>Command<\/td>/d' "$f"
done
if diff -r "$scratch/old" "$scratch/new" > "$scratch/diff"; then
  echo "same outputs: $(find "$scratch/old" -type f | wc -l) files"
else
  head -n 40 "$scratch/diff"
  exit 1
fi
