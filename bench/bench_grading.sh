#!/usr/bin/env bash
# Grades 200 machines against 50 cases in one `zelvo-run --cases` call, and
# for comparison runs the same 10 000 cases the way they were run before
# --cases: one `zelvo-run` per machine with 50 --input (the result lines
# then still have to be compared). The two take turns, A B A B, and the
# medians are printed with their ratio.
#   bench/bench_grading.sh [zelvo-run] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$(realpath "${1:-$root/build/src/run/zelvo-run}")
[ -x "$runner" ] || { echo "bench_grading: no zelvo-run at $runner" >&2; exit 1; }
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The block-moving example, right; every fifth machine stops one cell early.
right=$'1,0,0,d,1\r\n1,1,0,d,2\r\n2,0,1,d,3\r\n2,1,1,d,2\r\n3,0,0,s,4\r\n3,1,1,stop\r\n4,0,0,d,1\r\n4,1,1,s,4\r\nfine\r\n'
wrong=${right/2,0,1,d,3/2,0,1,stop}
for i in $(seq -w 1 200); do
    if ((10#$i % 5 == 0)); then printf '%s\r\n' "$wrong"; else printf '%s\r\n' "$right"; fi >"$work/m$i.pro"
done

# 50 cases: a block of 1 to 5 cells, a gap of 1 to 10, one cell; the block
# ends up touching that cell.
inputs=()
{
    echo "# 50 casi"
    for c in $(seq 0 49); do
        a=$((c % 5 + 1)) b=$((c / 5 + 1))
        input=$(printf '1%.0s' $(seq $a))$(printf '0%.0s' $(seq $b))1
        inputs+=("--input" "$input")
        printf '%s\tFINITO\t%s\n' "$input" "$(printf '1%.0s' $(seq $((a + 1))))"
    done
} >"$work/casi.txt"

grading() { (cd "$work" && "$runner" --cases casi.txt m*.pro >"$work/grading.out" || true); }
oneByOne() { (cd "$work" && for m in m*.pro; do "$runner" "${inputs[@]}" "$m" || true; done >"$work/inputs.out"); }
seconds() { local t0 t1; t0=$(date +%s%N); "$@"; t1=$(date +%s%N); echo "scale=3; ($t1 - $t0) / 1000000000" | bc; }

a=() b=()
for r in $(seq "$rounds"); do
    a+=("$(seconds grading)")
    b+=("$(seconds oneByOne)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ma=$(median "${a[@]}") mb=$(median "${b[@]}")

passed=$(grep -c ' 50 di 50$' "$work/grading.out" || true)
lines=$(wc -l <"$work/inputs.out")
echo "machines 200, cases 50, rounds $rounds"
echo "one --cases call:              median ${ma} s  (all: ${a[*]})  machines with 50 di 50: $passed"
echo "200 calls with 50 --input:     median ${mb} s  (all: ${b[*]})  result lines: $lines"
echo "ratio: $(echo "scale=2; $mb / $ma" | bc)"
