#!/bin/sh
# Builds the benchmark programs, makes the synthetic data file once
# (200 000 clients, 400 000 policies, 1 000 000 commission rows) and runs
# every benchmark, each beside SQLite's own figures where it has them.
# Ends in failure, naming them, when a benchmark failed (its own figure or
# the reference's could not be measured).
# usage: bench/run.sh [folder for the data file, default /tmp/dalmor-bench]
set -e
cd "$(dirname "$0")/.."
dir=${1:-/tmp/dalmor-bench}
mkdir -p "$dir"
# The SQLite program (package sqlite3) is bench_arquivo's reference.
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j3 --target gerabench bench_lista bench_relatorio bench_clientes bench_seguimento \
    bench_contas bench_seguros bench_sinistros bench_envelopes bench_arquivo >/dev/null
[ -f "$dir/DADOS.MDB" ] || build/bench/gerabench "$dir/DADOS.MDB"

failed=""
run() {
    name=$1
    shift
    "$@" || failed="$failed $name"
}
run bench_lista build/bench/bench_lista "$dir/DADOS.MDB"
run bench_relatorio build/bench/bench_relatorio 10000 "$dir/relatorio.pdf"
export QT_QPA_PLATFORM=offscreen
run bench_clientes build/bench/bench_clientes "$dir/DADOS.MDB"
run bench_seguimento build/bench/bench_seguimento "$dir/DADOS.MDB"
run bench_contas build/bench/bench_contas "$dir/DADOS.MDB"
run bench_seguros build/bench/bench_seguros "$dir/DADOS.MDB"
run bench_sinistros build/bench/bench_sinistros "$dir/DADOS.MDB"
run bench_envelopes build/bench/bench_envelopes "$dir/DADOS.MDB"
# Last: it backs the file up and compacts it in place.
run bench_arquivo build/bench/bench_arquivo "$dir/DADOS.MDB"
if [ -n "$failed" ]; then
    echo "failed:$failed" >&2
    exit 1
fi
