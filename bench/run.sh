#!/bin/sh
# Builds the benchmark programs, makes the synthetic data file once
# (200 000 clients, 400 000 policies, 1 000 000 commission rows) and runs
# every benchmark, each beside SQLite's own figures where it has them.
# usage: bench/run.sh [folder for the data file, default /tmp/dalmor-bench]
set -e
cd "$(dirname "$0")/.."
dir=${1:-/tmp/dalmor-bench}
mkdir -p "$dir"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j3 --target gerabench bench_lista bench_relatorio bench_clientes >/dev/null
[ -f "$dir/DADOS.MDB" ] || build/bench/gerabench "$dir/DADOS.MDB"
build/bench/bench_lista "$dir/DADOS.MDB"
build/bench/bench_relatorio 10000 "$dir/relatorio.pdf"
QT_QPA_PLATFORM=offscreen build/bench/bench_clientes "$dir/DADOS.MDB"
cmake --build build -j3 --target bench_seguimento >/dev/null
QT_QPA_PLATFORM=offscreen build/bench/bench_seguimento "$dir/DADOS.MDB"
cmake --build build -j3 --target bench_contas bench_seguros bench_sinistros bench_envelopes bench_arquivo >/dev/null
QT_QPA_PLATFORM=offscreen build/bench/bench_contas "$dir/DADOS.MDB"
QT_QPA_PLATFORM=offscreen build/bench/bench_seguros "$dir/DADOS.MDB"
QT_QPA_PLATFORM=offscreen build/bench/bench_sinistros "$dir/DADOS.MDB"
QT_QPA_PLATFORM=offscreen build/bench/bench_envelopes "$dir/DADOS.MDB"
# Last: it backs the file up and compacts it in place.
build/bench/bench_arquivo "$dir/DADOS.MDB"
