#!/usr/bin/env bash
# Pairs of console runs on one fresh database each, the second started 0 to
# 300 ms after the first, through a proxy that delays each direction: how
# many pairs ended cleanly (one run installs, the other refuses before
# writing) and how many showed the engine's raw lock conflict. Needs the
# test server's variables (scripts/firebird-test-server start).
#   medir.sh <build folder> [pairs] [delay ms]
set -euo pipefail
corridas_por_omissao=40
source "$(dirname "$0")/../comum/construcao.sh"
bench=$construcao/bench/concorrencia/bench_concorrencia
exigir "$bench"
: "${FB_TESTE_SERVIDOR:?start the test server first}"
"$bench" "$modelo" "$corridas" "${3:-3}"
