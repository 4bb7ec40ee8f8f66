#!/usr/bin/env bash
# The update run with "Todas" over 1, 100 and 300 fresh embedded databases in
# one process (medians of the run and of its peak memory), against a loop of
# isql-fb -i of the same payload over as many fresh databases; the ratio of
# the medians in the same run.
#   medir.sh <build folder> [runs]
set -euo pipefail
corridas_por_omissao=5
source "$(dirname "$0")/../comum/construcao.sh"
todas=$construcao/bench/update/bench_todas
aplicar=$construcao/bench/runner/aplicar_script
exigir "$todas" "$aplicar"

mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
"$aplicar" isql "$pasta/entrada.sql"

# One isql-fb -i per database, each on a fresh copy, as a script would; the
# copies are made before the clock starts, as bench_todas makes its own.
ciclo_isql() {
  local n=$1
  for ((b = 0; b < n; b++)); do cp "$modelo" "$pasta/alvo$b.fdb"; done
  local t0 t1
  t0=$(date +%s%N)
  for ((b = 0; b < n; b++)); do
    isql-fb -q -b -ch ISO8859_1 -u SYSDBA -i "$pasta/entrada.sql" "$pasta/alvo$b.fdb" >/dev/null
  done
  t1=$(date +%s%N)
  rm -f "$pasta"/alvo*.fdb
  echo $(((t1 - t0) / 1000))
}

echo "| databases | program median ms | per database ms | peak memory KB | isql-fb -i loop median ms | ratio |"
echo "|---|---|---|---|---|---|"
for n in 1 100 300; do
  saidas=$(for ((i = 0; i < corridas; i++)); do "$todas" "$modelo" "$n"; done)
  total=$(awk '{ print $6 }' <<<"$saidas" | mediana)
  por_base=$(awk '{ print $8 }' <<<"$saidas" | mediana)
  pico=$(awk '{ print $10 }' <<<"$saidas" | mediana)
  isql=$(for ((i = 0; i < corridas; i++)); do ciclo_isql "$n"; done | mediana | awk '{ printf "%.1f", $1 / 1000 }')
  echo "| $n | $total | $por_base | $pico | $isql | $(awk -v p="$total" -v q="$isql" 'BEGIN { printf "%.3f", p / q }') |"
done
