#!/usr/bin/env bash
# The Windows package as a site gets it: unpacked into a folder with accents
# and spaces, started under Wine with nothing but the zip's contents (no DLL
# of the build within reach), on a virtual display of its own at 96 dpi.
#
#   pacote_windows.sh ZIP EXECUTAR_WINE FBCLIENT_2_0_DLL
#
# With ATUALIZAR_IRS_CAPTURA=file.png it saves a screenshot of the window.
#
# Without a client the window opens (after the box for the missing product
# key) and closes with status 0; with a 2.0 client beside the program only
# the version box shows, and the status is 1.
set -uo pipefail
ZIP=$1 WINE=$2 CLIENTE_ANTIGO=$3
export ATUALIZAR_IRS_WINE_SO_SISTEMA=1
# A prefix of its own, whose server and desktop start on this display: the
# build's one may have started without a display, and its registry holds
# other tests' keys.
export ATUALIZAR_IRS_WINEPREFIX=${ZIP%/*}/wine-pacote

[ -f "$ZIP" ] || { echo "FALHOU: falta $ZIP (scripts/windows-package escreve-o)" >&2; exit 1; }
TEMP=$(mktemp -d)
ecra=
terminar() {
  "$WINE" --parar
  [ -n "$ecra" ] && kill "$ecra" 2>/dev/null
  rm -rf "$TEMP"
}
trap terminar EXIT
falha() {
  echo "FALHOU: $*" >&2
  kill -0 "${programa:-0}" 2>/dev/null && echo "o programa ainda corre" >&2
  echo "janelas: $(xwininfo -root -tree 2>&1 | grep -o '"[^"]*"' | sort -u | tr '\n' ' ')" >&2
  exit 1
}

# Xvfb picks a free display itself: no race with other virtual displays.
exec 5>"$TEMP/ecra"
Xvfb -displayfd 5 -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
ecra=$!
for _ in $(seq 100); do
  [ -s "$TEMP/ecra" ] && break
  sleep 0.1
done
[ -s "$TEMP/ecra" ] || falha "o Xvfb não arrancou"
export DISPLAY=:$(head -n1 "$TEMP/ecra")

# Waits up to 180 s for a top-level window of that exact name; prints its id.
esperar_janela() {
  local nome=$1 id
  for _ in $(seq 1800); do
    id=$(xdotool search --onlyvisible --name "^$nome\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the unpacked program in the background; its pid in $programa.
arrancar() {
  local pasta=$1
  (cd "$pasta" && exec "$WINE" ./atualizar-irs.exe) </dev/null >"$TEMP/saida.txt" 2>&1 &
  programa=$!
}

esperar_fim() {
  for _ in $(seq 300); do
    kill -0 "$programa" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$programa" 2>/dev/null && falha "o programa não terminou"
  wait "$programa"
}

PASTA="$TEMP/Programas Açores/Atualização IRS"
mkdir -p "$PASTA" && (cd "$PASTA" && unzip -q "$ZIP") || falha "não consegui descompactar $ZIP"
PROGRAMA="$PASTA/atualizar-irs"
[ -f "$PROGRAMA/atualizar-irs.exe" ] || falha "o pacote não tem atualizar-irs/atualizar-irs.exe"

# No client anywhere: the window opens, after the box that says the
# product's key is missing when the prefix has none.
arrancar "$PROGRAMA"
janela=
for _ in $(seq 1800); do
  caixa=$(xdotool search --onlyvisible --name "^Tarvo - Aviso\$" 2>/dev/null | head -n1)
  if [ -n "$caixa" ]; then
    xdotool windowfocus --sync "$caixa" key Return
    while xdotool search --onlyvisible --name "^Tarvo - Aviso\$" >/dev/null 2>&1; do sleep 0.1; done
  fi
  janela=$(xdotool search --onlyvisible --name "^Atualização das Tabelas de IRS\$" 2>/dev/null | head -n1)
  [ -n "$janela" ] && break
  sleep 0.1
done
[ -n "$janela" ] || falha "a janela não abriu: $(cat "$TEMP/saida.txt")"
# To look at it as a person would: ATUALIZAR_IRS_CAPTURA=file.png (imagemagick).
if [ -n "${ATUALIZAR_IRS_CAPTURA:-}" ]; then
  sleep 1
  import -window root "$ATUALIZAR_IRS_CAPTURA"
fi
xdotool windowfocus --sync "$janela" key alt+F4
esperar_fim
estado=$?
[ $estado -eq 0 ] || falha "a janela fechou com o estado $estado: $(cat "$TEMP/saida.txt")"

# A 2.0 client beside the program: the version box only, status 1.
cp "$CLIENTE_ANTIGO" "$PROGRAMA/FBClient.DLL"
arrancar "$PROGRAMA"
# The check runs before the title "Tarvo" is set: the box carries the
# program's name.
caixa=$(esperar_janela "atualizar-irs - Aviso") || falha "a caixa da versão não apareceu"
xdotool windowfocus --sync "$caixa" key Return
esperar_fim
estado=$?
[ $estado -eq 1 ] || falha "com o cliente 2.0 o estado foi $estado"
xdotool search --name "^Atualização das Tabelas de IRS\$" >/dev/null 2>&1 &&
  falha "com o cliente 2.0 a janela abriu"
echo "pacote: a janela abriu; com o cliente 2.0, só a caixa da versão e o estado 1"
