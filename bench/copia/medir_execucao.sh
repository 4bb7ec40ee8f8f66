#!/usr/bin/env bash
# The run's backup against the run without it: one database made to a
# realistic size (tens of MB of other rows) updated by atualizar_base with
# and without COPIA_SEGURANCA, on a fresh copy each run, embedded and over
# TCP/IP to the test server (when its variables are set); then
# bench_paralelo's 20 databases with and without the backups, at 0 ms.
#   medir_execucao.sh <build folder> [runs] [rows]
set -euo pipefail
corridas_por_omissao=5
source "$(dirname "$0")/../comum/construcao.sh"
linhas=${3:-20000}
atualizar=$construcao/bench/viagens/atualizar_base
paralelo=$construcao/bench/paralelo/bench_paralelo
exigir "$atualizar" "$paralelo"

source "$(dirname "$0")/base_grande.sh"
echo "database: $(($(stat -c %s "$grande") / 1048576)) MB; $corridas runs"
echo

medir() {
  local onde=$1 base=$2 servidor=$3 sem=() com=()
  for ((i = 0; i < corridas; i++)); do
    cp "$base" "$base.alvo.fdb"; chmod 666 "$base.alvo.fdb"
    sem+=("$(ms "$atualizar" "$base.alvo.fdb" ${servidor:+"$servidor"})")
    cp "$base" "$base.alvo.fdb"; chmod 666 "$base.alvo.fdb"
    mkdir -p "$pasta/copias"
    com+=("$(COPIA_SEGURANCA=$pasta/copias ms "$atualizar" "$base.alvo.fdb" ${servidor:+"$servidor"})")
    rm -rf "$pasta/copias" "$base.alvo.fdb"
  done
  local s c
  s=$(printf '%s\n' "${sem[@]}" | mediana)
  c=$(printf '%s\n' "${com[@]}" | mediana)
  echo "| $onde | $s | $c | $(awk -v c="$c" -v s="$s" 'BEGIN { printf "%.1f", c / s }') |"
}

echo "| where | update alone median ms | update with its backup median ms | with / without |"
echo "|---|---|---|---|"
medir embedded "$grande" ""
if [ -n "${FB_TESTE_SERVIDOR:-}" ] && [ -n "${FB_TESTE_PASTA:-}" ]; then
  remota=$FB_TESTE_PASTA/bench-execucao-$$.fdb
  cp "$grande" "$remota"; chmod 666 "$remota"
  medir "TCP/IP, test server" "$remota" "$FB_TESTE_SERVIDOR"
  rm -f "$remota"
  echo
  echo "20 databases (the payroll template), without the backups:"
  "$paralelo" "$modelo" 20 "$corridas" 0
  echo "and with them (COPIA_SEGURANCA=1):"
  COPIA_SEGURANCA=1 "$paralelo" "$modelo" 20 "$corridas" 0
fi
