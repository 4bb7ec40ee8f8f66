#!/usr/bin/env bash
# One database's update by the program against isql-fb -i of the same
# payload: over TCP/IP through a delaying proxy (0, 1, 5 and 10 ms per
# direction; round trips and medians), when the test server's variables are
# set, and embedded (whole processes, medians).
#   medir.sh <build folder> [runs]
set -euo pipefail
corridas_por_omissao=9
source "$(dirname "$0")/../comum/construcao.sh"
bench=$construcao/bench/viagens/bench_viagens
programa=$construcao/bench/viagens/atualizar_base
aplicar=$construcao/bench/runner/aplicar_script
exigir "$bench" "$programa" "$aplicar"

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
"$aplicar" isql "$pasta/entrada.sql"

if [ -n "${FB_TESTE_SERVIDOR:-}" ]; then
  "$bench" rede "$programa" "$modelo" "$pasta/entrada.sql" "$corridas" 0 1 5 10
  echo
fi
"$bench" embutido "$programa" "$modelo" "$pasta/entrada.sql" "$corridas"
