#!/usr/bin/env bash
# The window's layout test in a Wine prefix without Tahoma, started from the
# prefix's C: drive, where no file of the build is the current folder: the
# program's own Tahoma must be the one drawn.
#
#   janela_sem_tahoma.sh EXECUTAR_WINE TEST_UI PREFIXO
set -uo pipefail
WINE=$1 TESTE=$2 PREFIXO=$3
export ATUALIZAR_IRS_WINEPREFIX=$PREFIXO ATUALIZAR_IRS_SEM_TAHOMA=1 QT_QPA_PLATFORM=offscreen
trap '"$WINE" --parar' EXIT
"$WINE" --iniciar >/dev/null || { echo "FALHOU: o prefixo $PREFIXO não arrancou" >&2; exit 1; }
if compgen -G "$PREFIXO/drive_c/windows/Fonts/tahoma*" >/dev/null; then
  echo "FALHOU: o prefixo $PREFIXO tem Tahoma" >&2
  exit 1
fi
cd "$PREFIXO/drive_c" && "$WINE" "$TESTE" --gtest_filter='JanelaAberta.*'
