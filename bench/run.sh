#!/bin/sh
# Builds the benchmark programs, makes the synthetic data file once
# (200 000 clients, 400 000 policies, 1 000 000 commission rows, their
# production postings and instalments, 50 000 claims) and runs
# every benchmark end to end, each beside SQLite reading the same rows in
# the same run; then prints every program-beside-SQLite row together.
# Fails when a benchmark fails, its SQLite side included (a query SQLite
# refuses, a reference that reads other rows).
# usage: bench/run.sh [folder for the data file, default /tmp/dalmor-bench]
# BENCH_MOVES=1: only the moves through the lists (PgDn, Ctrl+End, the
# scroll bar) of the five programs that time them, each also failing when a
# row in view is not SQLite's row there; 0: every bench without them.
set -e
cd "$(dirname "$0")/.."
dir=${1:-/tmp/dalmor-bench}
mkdir -p "$dir"
# The SQLite program (package sqlite3) is bench_arquivo's reference.
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j3 --target gerabench bench_lista bench_relatorio bench_clientes bench_seguimento \
    bench_contas bench_parcelas bench_seguros bench_sinistros bench_envelopes bench_arquivo >/dev/null
[ -f "$dir/DADOS.MDB" ] || build/bench/gerabench "$dir/DADOS.MDB"
# A file made by an earlier build gets this one's indexes.
build/bench/gerabench --indices "$dir/DADOS.MDB"
export QT_QPA_PLATFORM=offscreen
log="$dir/run.log"
: >"$log"
falhas=""
corre() {
    echo "== $*" | tee -a "$log"
    saida="$dir/.saida"
    set +e
    "$@" >"$saida" 2>&1
    rc=$?
    set -e
    tee -a "$log" <"$saida"
    if [ $rc -ne 0 ] || grep -q '^sqlite: ' "$saida"; then
        falhas="$falhas $(basename "$1")"
    fi
    rm -f "$saida"
}
if [ "$BENCH_MOVES" = 1 ]; then
    # Only the moves through the lists, which these five time last.
    corre build/bench/bench_clientes "$dir/DADOS.MDB"
    corre build/bench/bench_seguimento "$dir/DADOS.MDB"
    corre build/bench/bench_contas "$dir/DADOS.MDB"
    corre build/bench/bench_parcelas "$dir/DADOS.MDB"
    corre build/bench/bench_sinistros "$dir/DADOS.MDB"
else
    corre build/bench/bench_lista "$dir/DADOS.MDB"
    corre build/bench/bench_relatorio "$dir/DADOS.MDB" pagas "$dir/relatorio.pdf"
    corre build/bench/bench_relatorio "$dir/DADOS.MDB" clientes "$dir/relatorio.pdf"
    corre build/bench/bench_clientes "$dir/DADOS.MDB"
    corre build/bench/bench_seguimento "$dir/DADOS.MDB"
    corre build/bench/bench_contas "$dir/DADOS.MDB"
    corre build/bench/bench_parcelas "$dir/DADOS.MDB"
    corre build/bench/bench_seguros "$dir/DADOS.MDB"
    corre build/bench/bench_sinistros "$dir/DADOS.MDB"
    corre build/bench/bench_envelopes "$dir/DADOS.MDB"
    # Last: it backs the file up and compacts it in place.
    corre build/bench/bench_arquivo "$dir/DADOS.MDB"
fi

echo
echo "== program beside SQLite, every bench (full output in $log)"
grep -E "program .* sqlite|^\\| |^== build|memory|the total shown|are not SQLite's rows there" "$log" | grep -v '^|---' || true
if [ -n "$falhas" ]; then
    echo "FAILED:$falhas" >&2
    exit 1
fi
