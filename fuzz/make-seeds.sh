#!/usr/bin/env bash
# Seeds made from the example machines, for the fuzz targets' runs and
# replays: each program as a rule table for fuzz_table (ten steps a press,
# sixteen presses), each pair as program, NUL, tape for fuzz_files.
#
#   fuzz/make-seeds.sh FOLDER      (FOLDER/fuzz_table/..., FOLDER/fuzz_files/...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make-seeds.sh FOLDER}
rm -rf "$out"
mkdir -p "$out/fuzz_table" "$out/fuzz_files"
for program in "$root"/examples/*.pro; do
    name=$(basename "$program" .pro)
    { printf '\x09\x0f'; cat "$program"; } >"$out/fuzz_table/$name"
    { cat "$program"; printf '\0'; cat "${program%.pro}.nas"; } >"$out/fuzz_files/$name"
done
