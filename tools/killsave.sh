#!/usr/bin/env bash
# Kills `zelvo-run --save` at random moments, again and again, and counts
# what each kill left of the pair it was replacing.
#
#   tools/killsave.sh [RUNS] [ZELVO_RUN]     (1000 runs, build/src/run/zelvo-run)
#
# Every run starts from the same old pair (the example machine somma, saved
# as m.pro and m.nas in a folder of its own) and saves over it the machine
# that runs to its end from that example, which is the new pair. The kill
# (SIGKILL) comes after a random wait between 0 and 1.2 times the time of a
# whole run. Then:
#   - right after the kill, the pair must be wholly old or wholly new, or a
#     journal must stand beside it (then the next LOAD or SAVE finishes it);
#   - after the next LOAD of the pair (zelvo-run --max-steps 0 m.pro), the
#     pair must be wholly old or wholly new and no journal may be left;
#   - after the next SAVE of the pair, no file but the pair may be left.
# The folder lies on the disk of TMPDIR (or /tmp), where flushes are real.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000}
zelvo_run=${2:-$root/build/src/run/zelvo-run}
[ -x "$zelvo_run" ] || { echo "killsave.sh: $zelvo_run non trovato (costruire prima)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-killsave.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/old" "$work/new" "$work/pair" "$work/tmp"
# zelvo-run's private folders: a killed run cannot remove its own.
export TMPDIR=$work/tmp
cp "$root/examples/somma.pro" "$work/old/m.pro"
cp "$root/examples/somma.nas" "$work/old/m.nas"

# The new pair, from a run that is not killed, and how long a run takes.
reset_pair() {
    rm -rf "$work/pair"
    mkdir "$work/pair"
    cp "$work/old/m.pro" "$work/old/m.nas" "$work/pair/"
}
now_us() { echo $(( $(date +%s%N) / 1000 )); }
total=0
for _ in 1 2 3 4 5; do
    reset_pair
    start=$(now_us)
    "$zelvo_run" --save "$work/pair/m.pro" "$work/old/m.pro" >/dev/null 2>&1 || true
    total=$((total + $(now_us) - start))
done
cp "$work/pair/m.pro" "$work/pair/m.nas" "$work/new/"
if cmp -s "$work/old/m.pro" "$work/new/m.pro" || cmp -s "$work/old/m.nas" "$work/new/m.nas"; then
    echo "killsave.sh: la coppia nuova non differisce dalla vecchia" >&2
    exit 1
fi
span=$((total / 5 * 12 / 10))

# old, new or mixed: what the pair in $work/pair reads as.
pair_state() {
    if cmp -s "$work/pair/m.pro" "$work/old/m.pro" && cmp -s "$work/pair/m.nas" "$work/old/m.nas"; then
        echo old
    elif cmp -s "$work/pair/m.pro" "$work/new/m.pro" && cmp -s "$work/pair/m.nas" "$work/new/m.nas"; then
        echo new
    else
        echo mixed
    fi
}
others() { find "$work/pair" -mindepth 1 ! -name m.pro ! -name m.nas | wc -l; }

untouched=0 inside=0 done_=0 broken_now=0 journal_now=0
broken_load=0 left_load=0 journal_load=0 left_save=0 old_after=0 new_after=0
for ((i = 1; i <= runs; i++)); do
    reset_pair
    "$zelvo_run" --save "$work/pair/m.pro" "$work/old/m.pro" >/dev/null 2>&1 &
    pid=$!
    wait_us=$(( (RANDOM * 32768 + RANDOM) % (span + 1) ))
    sleep "$(printf '%d.%06d' $((wait_us / 1000000)) $((wait_us % 1000000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    state=$(pair_state)
    extra=$(others)
    if ((extra > 0)); then
        inside=$((inside + 1))
    elif [ "$state" = new ]; then
        done_=$((done_ + 1))
    else
        untouched=$((untouched + 1))
    fi
    if [ -e "$work/pair/m.pro.giornale" ] || [ -e "$work/pair/m.pro.annulla" ]; then
        journal_now=$((journal_now + 1))
    elif [ "$state" = mixed ]; then
        broken_now=$((broken_now + 1))
    fi

    # The next LOAD.
    "$zelvo_run" --max-steps 0 "$work/pair/m.pro" >/dev/null 2>&1 || true
    state=$(pair_state)
    [ "$state" = mixed ] && broken_load=$((broken_load + 1))
    [ "$state" = old ] && old_after=$((old_after + 1))
    [ "$state" = new ] && new_after=$((new_after + 1))
    if [ -e "$work/pair/m.pro.giornale" ] || [ -e "$work/pair/m.pro.annulla" ]; then
        journal_load=$((journal_load + 1))
    fi
    (($(others) > 0)) && left_load=$((left_load + 1))

    # The next SAVE.
    "$zelvo_run" --max-steps 0 --save "$work/pair/m.pro" "$work/pair/m.pro" >/dev/null 2>&1 || true
    (($(others) > 0)) && left_save=$((left_save + 1))
    if ((i % 100 == 0)); then
        echo "killsave.sh: $i uccisioni" >&2
    fi
done

cat <<REPORT
zelvo-run --save ucciso (SIGKILL) $runs volte, dopo un'attesa a caso fra 0 e $((span / 1000)) ms
  (1,2 volte la durata di un'esecuzione intera):
  ucciso prima del salvataggio:                          $untouched
  ucciso durante il salvataggio (file del salvataggio):  $inside
  ucciso a salvataggio finito:                           $done_
Subito dopo l'uccisione:
  coppie miste senza giornale accanto:                   $broken_now
  coppie con il giornale accanto:                        $journal_now
Dopo il LOAD seguente:
  coppie ne' del tutto vecchie ne' del tutto nuove:      $broken_load
  coppie vecchie / nuove:                                $old_after / $new_after
  giornali rimasti:                                      $journal_load
  altri file rimasti (attendono il SAVE seguente):       $left_load
Dopo il SAVE seguente:
  file rimasti oltre la coppia:                          $left_save
REPORT
