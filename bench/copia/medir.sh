#!/usr/bin/env bash
# One payroll database made to a realistic size (tens of MB of other rows):
# the median wall time of its update alone (atualizar_base, on a fresh copy
# each run), of the tool's backup of it (tirar_copia: service manager,
# streamed, written, read back and hashed), of gbak -b typed by hand on
# the same database, and of fbsvcmgr's backup to its standard output (the
# same stream from the service manager, written without a check); embedded, and over TCP/IP to the test server when its
# variables are set (scripts/firebird-test-server start), where the tool's
# backup is also timed through a proxy delaying each direction by 5 ms.
#   medir.sh <build folder> [runs] [rows]
set -euo pipefail
corridas_por_omissao=7
source "$(dirname "$0")/../comum/construcao.sh"
linhas=${3:-20000}
copia=$construcao/bench/copia/tirar_copia
atualizar=$construcao/bench/viagens/atualizar_base
exigir "$copia" "$atualizar"

source "$(dirname "$0")/base_grande.sh"
echo "database: $(($(stat -c %s "$grande") / 1048576)) MB, $linhas rows of 2000 bytes beside the payroll tables; $corridas runs"
echo

medir() {
  local onde=$1 base=$2 servidor=$3 autenticacao=("${@:4}")
  local atualizacoes=() copias=() gbaks=() servicos=() bytes=0
  for ((i = 0; i < corridas; i++)); do
    cp "$base" "$base.alvo.fdb"; chmod 666 "$base.alvo.fdb"
    atualizacoes+=("$(ms "$atualizar" "$base.alvo.fdb" ${servidor:+"$servidor"})")
    rm -f "$base.alvo.fdb"
    copias+=("$(ms "$copia" "$base" "$pasta" ${servidor:+"$servidor"})")
    gbaks+=("$(ms gbak -b "${autenticacao[@]}" "${servidor:+$servidor:}$base" "$pasta/manual.fbk")")
    bytes=$(stat -c %s "$pasta/manual.fbk")
    rm -f "$pasta/manual.fbk"
    servicos+=("$(ms sh -c 'exec "$@" >"$0"' "$pasta/servico.fbk" fbsvcmgr "${servidor:+$servidor:}service_mgr" \
      "${autenticacao[@]}" action_backup dbname "$base" bkp_file stdout)")
    rm -f "$pasta/servico.fbk"
  done
  local a c g s
  a=$(printf '%s\n' "${atualizacoes[@]}" | mediana)
  c=$(printf '%s\n' "${copias[@]}" | mediana)
  g=$(printf '%s\n' "${gbaks[@]}" | mediana)
  s=$(printf '%s\n' "${servicos[@]}" | mediana)
  echo "| $onde | $((bytes / 1048576)) | $a | $c | $g | $s | $(awk -v c="$c" -v a="$a" 'BEGIN { printf "%.2f", c / a }') | $(awk -v c="$c" -v g="$g" 'BEGIN { printf "%.2f", c / g }') |"
}

echo "| where | backup MB | update alone median ms | tool's backup median ms | gbak -b by hand median ms | fbsvcmgr to stdout median ms | backup / update | backup / gbak |"
echo "|---|---|---|---|---|---|---|---|"
medir embedded "$grande" "" -user SYSDBA -password masterkey
if [ -n "${FB_TESTE_SERVIDOR:-}" ] && [ -n "${FB_TESTE_PASTA:-}" ]; then
  remota=$FB_TESTE_PASTA/bench-copia-$$.fdb
  cp "$grande" "$remota"; chmod 666 "$remota"
  medir "TCP/IP, test server" "$remota" "$FB_TESTE_SERVIDOR" -user SYSDBA -password "$FB_TESTE_PASSWORD"
  # Behind a slower link each 64 KB answer costs a round trip.
  atrasadas=()
  for ((i = 0; i < corridas; i++)); do
    atrasadas+=("$(ms "$copia" "$remota" "$pasta" "$FB_TESTE_SERVIDOR" 5)")
  done
  echo
  echo "tool's backup over TCP/IP through a proxy delaying each direction by 5 ms: median $(printf '%s\n' "${atrasadas[@]}" | mediana) ms"
  rm -f "$remota" "$remota.alvo.fdb"
fi
