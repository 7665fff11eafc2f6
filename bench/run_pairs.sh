#!/usr/bin/env bash
# Times the RUN press of two builds of bench_run in turns (A B A B ...) and
# prints, for each press it measures, the median of each build's figures and
# their ratio (B / A):
#   bench/run_pairs.sh A/bench/bench_run B/bench/bench_run [ROUNDS]
set -euo pipefail
a=$(realpath "$1")
b=$(realpath "$2")
rounds=${3:-5}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for r in $(seq "$rounds"); do
    "$a" | sed 's/^/A\t/' >>"$out"
    "$b" | sed 's/^/B\t/' >>"$out"
done
# Each figure line reads "<build>\t<what>: <value> us ..."; the medians of
# every <what> for A and B, then B / A.
awk -F'\t' '
    { split($2, part, ": "); what = part[1]; split(part[2], v, " "); n = ++count[$1, what];
      value[$1, what, n] = v[1]; if (!(what in seen)) { seen[what] = 1; order[++whats] = what } }
    function median(build, what,   n, i, j, t, x) {
        n = count[build, what]
        for (i = 1; i <= n; i++) x[i] = value[build, what, i]
        for (i = 2; i <= n; i++) for (j = i; j > 1 && x[j - 1] > x[j]; j--) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t }
        return n % 2 ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
    }
    END {
        for (k = 1; k <= whats; k++) {
            w = order[k]; ma = median("A", w); mb = median("B", w)
            printf "%s\n  A %.1f us   B %.1f us   B/A %.2f\n", w, ma, mb, (ma > 0 ? mb / ma : 0)
        }
    }' "$out"
