#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, the core included) and runs each for the
# seconds given (30 when none), seeded from fuzz/seeds, the kept corpus
# fuzz/corpus, examples/ and whatever earlier runs found.
#
#   fuzz/fuzz.sh [SECONDS] [TARGET...]     e.g. fuzz/fuzz.sh 600 fuzz_table
#
# The build and the growing corpus live in build-fuzz/ (ZELVO_FUZZ_BUILD
# names another folder). An input that crashes a target, or breaks one of
# the properties it checks, is kept as build-fuzz/crash-* and the script
# fails; run the target on that file alone to see the report again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_number fuzz_table fuzz_files fuzz_journal fuzz_run_arguments fuzz_morphett fuzz_yaml fuzz_jff fuzz_bb fuzz_cases)
build=${ZELVO_FUZZ_BUILD:-$root/build-fuzz}

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ non trovato: i bersagli di fuzzing non si costruiscono" >&2
    exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DZELVO_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# Seeds made from the example machines (fuzz/make-seeds.sh).
generated=$build/seeds-generated
"$root/fuzz/make-seeds.sh" "$generated"
mkdir -p "$generated/fuzz_number" "$generated/fuzz_run_arguments" "$generated/fuzz_morphett" "$generated/fuzz_yaml" "$generated/fuzz_jff" "$generated/fuzz_bb"

# The targets' scratch folders, in memory where there is room.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zelvo-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ZELVO_FUZZ_FOLDER=$scratch

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for target in "${targets[@]}"; do
    seeds=$root/fuzz/seeds/${target#fuzz_}
    kept=$root/fuzz/corpus/${target#fuzz_}
    corpus=$build/corpus/$target
    mkdir -p "$corpus" "$generated/$target"
    extra=()
    [ -d "$kept" ] && extra+=("$kept")
    options=(-max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$build/crash-$target-")
    # zelvo-run talks on standard error at every run.
    [ "$target" = fuzz_run_arguments ] && options+=(-close_fd_mask=2)
    echo "== $target, $seconds s"
    rm -f "$build/crash-$target-"*
    log=$build/$target.log
    set +e
    (cd "$build" && "./fuzz/$target" "${options[@]}" "$corpus" "$seeds" "$generated/$target" "${extra[@]}") >"$log" 2>&1
    code=$?
    set -e
    grep -av '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\)' "$log" | tail -n 60
    if [ "$code" != 0 ]; then
        echo "fuzz.sh: $target ha trovato un errore (vedi $log e $build/crash-$target-*)" >&2
        status=1
    fi
done
exit $status
