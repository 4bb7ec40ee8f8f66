#!/usr/bin/env bash
# Medians over several runs of the update run with "Todas" over 1, 10 and 100
# fresh embedded databases, and, beside them, isql-fb -i of the same payload
# on one database of the same kind.
#   medir.sh <build folder> [runs]
set -euo pipefail
corridas_por_omissao=5
source "$(dirname "$0")/../comum/construcao.sh"
todas=$construcao/bench/update/bench_todas
aplicar=$construcao/bench/runner/aplicar_script
exigir "$todas" "$aplicar"

mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for n in 1 10 100; do
  saidas=$(for ((i = 0; i < corridas; i++)); do "$todas" "$modelo" "$n"; done)
  por_base=$(awk '{ print $8 }' <<<"$saidas" | mediana)
  pico=$(awk '{ print $10 }' <<<"$saidas" | mediana)
  echo "Todas over $n: median per database ${por_base} ms, median peak memory ${pico} KB"
done

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
"$aplicar" isql "$pasta/entrada.sql"
tempos=$(for ((i = 0; i < corridas; i++)); do
  cp "$modelo" "$pasta/alvo.fdb"
  t0=$(date +%s%N)
  isql-fb -q -b -ch ISO8859_1 -u SYSDBA -i "$pasta/entrada.sql" "$pasta/alvo.fdb" >/dev/null
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
done)
echo "isql-fb -i, one database, whole process: median $(mediana <<<"$tempos" | awk '{ printf "%.2f", $1 / 1000 }') ms"
