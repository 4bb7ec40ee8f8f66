#!/usr/bin/env bash
# Applies the script and the procedure to a fresh embedded payroll database,
# once through the runner (aplicar_script) and once through isql-fb -i of the
# same text, as whole processes; prints both medians and their ratio.
#   comparar_isql.sh <build folder> [runs]
# With FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD and FB_TESTE_PASTA set (the test
# server's variables), both go over TCP/IP to that server instead.
# The build folder needs the tests' payroll template (target payroll_modelo)
# and aplicar_script. Uses hyperfine when installed, else a timed loop.
set -euo pipefail
construcao=$(cd "${1:?usage: $0 <build folder> [runs]}" && pwd)
corridas=${2:-20}
modelo=$construcao/tests/support/payroll_modelo.fdb
driver=$construcao/bench/runner/aplicar_script
for f in "$modelo" "$driver"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done

pasta=$(mktemp -d "${FB_TESTE_PASTA:-${TMPDIR:-/tmp}}/comparar.XXXXXX")
trap 'rm -rf "$pasta"' EXIT
entrada=$pasta/entrada.sql
alvo=$pasta/alvo.fdb
ligacao=(-u SYSDBA)
destino=$alvo
if [ -n "${FB_TESTE_SERVIDOR:-}" ]; then
  ligacao=(-u SYSDBA -p "$FB_TESTE_PASSWORD")
  destino=$FB_TESTE_SERVIDOR:$alvo
fi
"$driver" isql "$entrada"

preparar="cp $modelo $alvo"
pelo_runner="$driver aplicar $alvo"
pelo_isql="isql-fb -q -b -ch ISO8859_1 ${ligacao[*]} -i $entrada $destino"

# Both must leave the same rows and the new procedure, or the times mean nothing.
contar() {
  printf '%s\n' "SET LIST ON;" \
    "SELECT (SELECT COUNT(*) FROM V_IRS2_EX WHERE ID_TBLIRS2_IRS = 2026011) || '/' ||" \
    "(SELECT COUNT(*) FROM V_IRS WHERE AA_CIVIL_IRS = 2026) || '/' ||" \
    "(SELECT COUNT(*) FROM v_irs2_do_sel(2026011, 0, 1)) AS CONTAGEM FROM RDB\$DATABASE;" |
    isql-fb -q "${ligacao[@]}" "$destino" | awk '/CONTAGEM/ { print $2 }'
}
for comando in "$pelo_runner" "$pelo_isql"; do
  $preparar
  $comando
  resultado=$(contar)
  [ "$resultado" = "109/60/7" ] || { echo "unexpected result $resultado after: $comando" >&2; exit 1; }
done

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$corridas" --prepare "$preparar" \
    --export-csv "$pasta/tempos.csv" -n runner "$pelo_runner" -n isql "$pelo_isql" >&2
  # The CSV's fourth column is the median, in seconds.
  read -r mediana_runner mediana_isql < <(awk -F, 'NR > 1 { printf "%s ", $4 * 1000 } END { print "" }' "$pasta/tempos.csv")
else
  mediana() {
    local comando=$1 i t0 t1
    for ((i = 0; i < corridas; i++)); do
      $preparar
      t0=$(date +%s%N)
      $comando >/dev/null
      t1=$(date +%s%N)
      echo $(((t1 - t0) / 1000))
    done | sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m / 1000 }'
  }
  mediana_runner=$(mediana "$pelo_runner")
  mediana_isql=$(mediana "$pelo_isql")
fi
awk -v r="$mediana_runner" -v i="$mediana_isql" \
  'BEGIN { printf "median runner %.2f ms, isql-fb %.2f ms, ratio runner/isql %.3f\n", r, i, r / i }'
