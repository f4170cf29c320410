#!/usr/bin/env bash
# Builds, then runs the randomized list tests with many seeds, when hunting
# a fault: each seed stays a data row of its own, and the rows are spread
# over every core. scripts/test.sh runs a few seeds of each.
#   scripts/test-seeds.sh [seeds]      (50 when not given)
# Each program's log is left in build/test-seeds/.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-50}
[[ "$seeds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [seeds]" >&2; exit 2; }
scripts/build.sh

# The seeds each program reads (see each test's data rows).
export LISTA_SEMENTES="$seeds" GUARDADAS_SEMENTES="$seeds" DUAS_ESTACOES_SEMENTES="$seeds" \
  DATACONTROL_SEMENTES="$seeds" CONSULTA_SEMENTES="$seeds"
# As CTest runs them (tests/CMakeLists.txt).
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE= QTEST_FUNCTION_TIMEOUT=600000

# Program and its seeded test function.
seeded=(
  "tst_lista_longa linhasVistasSaoAsDoArquivo"
  "tst_lista_paginas_guardadas sorteio"
  "tst_lista_duas_estacoes outraEstacaoEntreTeclas"
  "tst_datacontrol_random randomMovesAndEditsMatchTheWholeQuery"
  "tst_lista_consulta cadaLugarGuardaSuaChave"
)
jobs=$(nproc)
out=build/test-seeds
rm -rf "$out"
mkdir -p "$out"

# Each program's rows ("function:tag", a seed's tag "global:local"), dealt
# round the jobs; a job is one run of the program over its share.
for entry in "${seeded[@]}"; do
  read -r program function <<<"$entry"
  build/tests/"$program" -datatags 2>/dev/null |
    awk -v f="$function" '$2 == f {
      tag = substr($0, length($1) + length($2) + 3)
      i = index(tag, " __global__ ")
      if (i) tag = substr(tag, i + 12) ":" substr(tag, 1, i - 1)
      print f ":" tag
    }' >"$out/$program.rows"
  [ -s "$out/$program.rows" ] || { echo "$program: no rows of $function" >&2; exit 1; }
  awk -v n="$jobs" -v base="$out/$program" '{ print > (base "." (NR - 1) % n ".part") }' "$out/$program.rows"
  echo "$program: $(wc -l <"$out/$program.rows") rows"
done

run_part() {
  local part=$1 program
  program=$(basename "$part")
  program=${program%%.*}
  local -a rows
  mapfile -t rows <"$part"
  if build/tests/"$program" "${rows[@]}" >"${part%.part}.log" 2>&1; then
    echo "passed: ${part%.part}.log"
  else
    echo "FAILED: ${part%.part}.log"
  fi
}
export -f run_part
# The longest programs first (their order above), so the last jobs are short.
for entry in "${seeded[@]}"; do
  ls "$out/${entry%% *}".*.part
done | xargs -P "$jobs" -I{} bash -c 'run_part "$1"' _ {} | tee "$out/summary"

# The rows that failed, with their messages.
grep -h -A3 '^FAIL!' "$out"/*.log || true
# Rows only: "Class::function(tag)".
passed=$(cat "$out"/*.log | grep -cE '^PASS   : [^(]+\(.+\)$' || true)
failed=$(cat "$out"/*.log | grep -c '^FAIL!' || true)
echo "seeds: $seeds; rows passed: $passed, failed: $failed (logs in $out)"
# A run that ended without its totals (a crash, the watchdog) fails too.
! grep '^FAILED' "$out/summary"
