#!/usr/bin/env bash
# atualizar-irs-consola --todas over 50 fresh databases on the test server
# through a proxy delaying each direction by 0 and 5 ms, with --paralelo 1,
# 4 and 8: medians and their ratios. Needs the test server's variables
# (scripts/firebird-test-server start).
#   medir.sh <build folder> [runs]
set -euo pipefail
corridas_por_omissao=5
source "$(dirname "$0")/../comum/construcao.sh"
bench=$construcao/bench/paralelo/bench_paralelo
exigir "$bench"
: "${FB_TESTE_SERVIDOR:?start the test server first}"
"$bench" "$modelo" 50 "$corridas" 0 5
