#!/usr/bin/env bash
# The Windows package's two programs against the test server, under Wine,
# through the bridge FBClient.DLL: unpacked into a folder with accents, the
# product's settings imported by regedit, the tool's password in its .ini.
# Each case of the console runs twice, on two copies of its databases: by
# atualizar-irs-consola.exe and by the Linux program; the standard output
# and error, the status, the report and the rows afterwards must agree.
# Then the window once: it opens connected, Aplicar, the information box,
# the rows. And the two example settings of the package, as written but
# for the server's address and folder, connect.
#
#   pacote_servidor_teste.sh ZIP EXECUTAR_WINE PONTE_FBCLIENT MODELO ISQL CONSOLA_LINUX EXEMPLO_LINUX
#
# Needs the FB_TESTE_* variables of scripts/firebird-test-server (status 77,
# skipped, without them). With ATUALIZAR_IRS_CAPTURA=file.png it saves a
# screenshot of the window after Aplicar.
set -uo pipefail
ZIP=$1 WINE=$2 PONTE=$3 MODELO=$4 ISQL=$5 CONSOLA_LINUX=$6 EXEMPLO_LINUX=$7

if [ -z "${FB_TESTE_SERVIDOR:-}" ] || [ -z "${FB_TESTE_PASSWORD:-}" ] || [ -z "${FB_TESTE_PASTA:-}" ]; then
  echo "FB_TESTE_SERVIDOR, FB_TESTE_PASSWORD e FB_TESTE_PASTA não estão definidas: o servidor de teste não está a correr"
  exit 77
fi
for f in "$ZIP" "$PONTE" "$MODELO" "$CONSOLA_LINUX"; do
  [ -f "$f" ] || { echo "FALHOU: falta $f" >&2; exit 1; }
done

export ATUALIZAR_IRS_WINE_SO_SISTEMA=1 ATUALIZAR_IRS_PONTE=1
export ATUALIZAR_IRS_WINEPREFIX=${ZIP%/*}/wine-servidor
# The databases live where the server reads and writes.
TEMP=$(mktemp -d "$FB_TESTE_PASTA/pacote-XXXXXX")
chmod 777 "$TEMP"
ecra=
holder=
terminar() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  "$WINE" --parar
  [ -n "$ecra" ] && kill "$ecra" 2>/dev/null
  rm -rf "$TEMP"
}
trap terminar EXIT
falhas=0
falha() {
  echo "FALHOU: $*" >&2
  falhas=$((falhas + 1))
}
abortar() {
  echo "FALHOU: $*" >&2
  exit 1
}

# ---- The programs ------------------------------------------------------------
PASTA="$TEMP/Programas Açores/Atualização IRS"
mkdir -p "$PASTA" && (cd "$PASTA" && unzip -q "$ZIP") || abortar "não consegui descompactar $ZIP"
PROGRAMA="$PASTA/atualizar-irs"
cp "$PONTE" "$PROGRAMA/FBClient.DLL"
# The tool's default password is the server's: FBP stays empty.
sed -i "s/^PasswordPredefinida=.*\r\$/PasswordPredefinida=$FB_TESTE_PASSWORD\r/" "$PROGRAMA/atualizar-irs.ini"
grep -q "^PasswordPredefinida=$FB_TESTE_PASSWORD" "$PROGRAMA/atualizar-irs.ini" ||
  abortar "o atualizar-irs.ini do pacote não tem PasswordPredefinida"
LINUX="$TEMP/linux-programa"
mkdir -p "$LINUX" "$TEMP/xdg-maquina/NTQ" "$TEMP/xdg-utilizador"
cp "$CONSOLA_LINUX" "$LINUX/"
printf '[Ligacao]\nPasswordPredefinida=%s\n' "$FB_TESTE_PASSWORD" >"$LINUX/atualizar-irs.ini"

windows() { printf 'Z:%s' "$1" | tr / '\\'; }

# Windows' own form of the product's settings: UTF-16LE with its mark.
escrever_reg() {
  local destino=$1 caminhos=$2 servidor=$3 protocolo=$4
  {
    printf '\xFF\xFE'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\NTQ\\Tarvo\\Módulos\\V\\BaseDados]\r\n"Caminho"="%s"\r\n"FBU"="SYSDBA"\r\n"FBP"=""\r\n"Servidor"="%s"\r\n"Protocolo"="%s"\r\n' \
      "$caminhos" "$servidor" "$protocolo" | iconv -f UTF-8 -t UTF-16LE
  } >"$destino"
}

# Imports a .reg file with the 32-bit regedit: the view the program reads.
importar_windows() {
  "$WINE" regedit /S "$(windows "$1")" </dev/null >/dev/null 2>&1 || abortar "o regedit não importou $1"
}

# The Linux program reads the same file as the machine's registry.
importar_linux() {
  cp "$1" "$TEMP/xdg-maquina/NTQ/registry.reg"
}

correr_windows() {
  (cd "$PROGRAMA" && exec "$WINE" ./atualizar-irs-consola.exe "$@") </dev/null
}

correr_linux() {
  XDG_CONFIG_DIRS="$TEMP/xdg-maquina" XDG_CONFIG_HOME="$TEMP/xdg-utilizador" QT_QPA_PLATFORM=offscreen \
    "$LINUX/atualizar-irs-consola" "$@" </dev/null
}

# ---- The databases -----------------------------------------------------------
# The Linux isql takes UTF-8 names only: one with accents it reaches through
# a link of its own.
isql_base() {
  local caminho=$1
  if LC_ALL=C grep -q '[^ -~]' <<<"$caminho"; then
    ligacoes=$((${ligacoes:-0} + 1))
    ln -sf "$caminho" "$TEMP/ligacao-$ligacoes.fdb"
    caminho=$TEMP/ligacao-$ligacoes.fdb
  fi
  "$ISQL" -q -b -user SYSDBA -password "$FB_TESTE_PASSWORD" "$FB_TESTE_SERVIDOR:$caminho"
}

# A payroll database from the template, with the variant's edits:
# nova, conjunto (set 2026011 present), legado (the legacy V_IRS insert fails).
criar_base() {
  local caminho=$1 variante=$2
  mkdir -p "$(dirname "$caminho")"
  chmod 777 "$(dirname "$caminho")"
  cp "$MODELO" "$caminho" && chmod 666 "$caminho" || abortar "não copiei o modelo para $caminho"
  {
    echo "UPDATE U_EMPRESA SET NM_EMPRESA_EMP = 'Empresa de Teste, Lda.';"
    case $variante in
      conjunto)
        echo "INSERT INTO V_IRS2 VALUES (2026011, 2026, 1, CURRENT_DATE, '2026.01.01');"
        echo "INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026011, 1, 2, 1, 0, 100.00, 0.00, 0.00, '', 0.00, 0.0);"
        echo "INSERT INTO V_IRS2_EX VALUES (gen_id(V_IRS2_EX, 1), 2026011, 1, 2, 1, 0, 999999.99, 50.00, 10.00, '', 0.00, NULL);" ;;
      lenta)
        # Each legacy row of 2026 takes a second or so: the run stays in its script.
        echo "SET TERM ^;"
        echo "CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS DECLARE i INTEGER = 0; BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE (i < 15000000) DO i = i + 1; END^"
        echo "SET TERM ;^" ;;
      legado)
        echo "SET TERM ^;"
        echo "CREATE TRIGGER V_IRS_FALHA FOR V_IRS BEFORE INSERT AS BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN EXCEPTION EDB_NTQ\$_ACESSDENIED; END^"
        echo "SET TERM ;^" ;;
    esac
    echo "COMMIT;"
  } | isql_base "$caminho" >/dev/null || abortar "não preparei $caminho"
}

contar() {
  local caminho=$1 tabela=$2 condicao=$3
  echo "SET HEADING OFF; SELECT COUNT(*) FROM $tabela WHERE $condicao;" | isql_base "$caminho" | tr -d ' \n'
}

# Another attachment redefines the procedure and keeps its transaction open.
prender_procedimento() {
  local caminho=$1
  mkfifo "$TEMP/preso"
  isql_base "$caminho" <"$TEMP/preso" >/dev/null 2>&1 &
  holder=$!
  exec 7>"$TEMP/preso"
  printf 'SET AUTODDL OFF;\nCOMMENT ON PROCEDURE v_irs2_do_sel IS %s;\nSELECT 1 FROM RDB$DATABASE;\n' "'preso'" >&7
  sleep 1
}

soltar_procedimento() {
  printf 'ROLLBACK;\nQUIT;\n' >&7
  exec 7>&-
  wait "$holder" 2>/dev/null
  holder=
  rm -f "$TEMP/preso"
}

# What may differ between two runs: the ports of other attachments, the
# times, the machine and the user; and between the two systems, the client
# library's file and where the settings were read (the report's top-level
# "cliente" and "definicoes").
sem_variaveis() {
  sed -E -e 's#/linux/#/windows/#g' -e 's#127\.0\.0\.1/[0-9]+#127.0.0.1/<porta>#g' -e 's/\r$//' |
    sed -E '/^    "(cliente|definicoes)": \{/,/^    \},?$/d' |
    grep -vE '"(inicio|fim|duracao_ms|maquina|utilizador)":'
}

# ---- The console's cases -----------------------------------------------------
# name | databases (nova, inalcancavel, conjunto, legado, preso) | form (local: host/port:path,
# tcp: Servidor) | selection (base: --base the first, todas) | expected status | subfolder
CASOS=(
  "UmaBaseNova|nova|local|base|0|"
  "TresComASegundaInalcancavel|nova inalcancavel nova|local|todas|1|"
  "ConjuntoJaPresente|conjunto|local|base|2|"
  "LegadoFalha|legado|local|base|2|"
  "ProcedimentoPresoPorOutraLigacao|preso|local|todas|2|"
  "PorTcpComServidor|nova nova|tcp|todas|0|"
  # A name that Windows-1252 holds goes in that code page, unmarked (the
  # bridge records it and turns it into UTF-8, as a Windows client does);
  # the Linux program's goes in UTF-8, marked.
  "CaminhoComAcentos|nova|local|base|0|Salários"
)

for caso in "${CASOS[@]}"; do
  IFS='|' read -r nome bases forma selecao esperado subpasta <<<"$caso"
  declare -A caminhos_lado=()
  for lado in windows linux; do
    pasta="$TEMP/$nome/$lado"
    pasta_servidor=$pasta
    if [ -n "$subpasta" ]; then
      pasta="$pasta/$subpasta"
      pasta_servidor=$pasta
    fi
    lista=()
    i=0
    for b in $bases; do
      i=$((i + 1))
      [ "$b" = inalcancavel ] || criar_base "$pasta/emp$i.fdb" "$([ "$b" = preso ] && echo nova || echo "$b")"
      if [ "$forma" = tcp ]; then
        lista+=("$pasta_servidor/emp$i.fdb")
      else
        lista+=("$FB_TESTE_SERVIDOR:$pasta_servidor/emp$i.fdb")
      fi
    done
    caminhos_lado[$lado]=$(IFS=';'; echo "${lista[*]}")
    primeira=${lista[0]}
    reg="$TEMP/$nome/$lado.reg"
    if [ "$forma" = tcp ]; then
      escrever_reg "$reg" "${caminhos_lado[$lado]}" "$FB_TESTE_SERVIDOR" cpTCP_IP
    else
      escrever_reg "$reg" "${caminhos_lado[$lado]}" "" cpLocal
    fi
    [ $selecao = base ] && opcoes=(--base "$primeira") || opcoes=(--todas)
    [[ " $bases " == *" preso "* ]] && prender_procedimento "$pasta/emp1.fdb"
    if [ $lado = windows ]; then
      importar_windows "$reg"
      ATUALIZAR_IRS_PONTE_NOMES=$(windows "$TEMP/$nome/nomes.txt") correr_windows "${opcoes[@]}" --relatorio "$(windows "$TEMP/$nome/$lado.json")" \
        >"$TEMP/$nome/$lado.saida" 2>"$TEMP/$nome/$lado.erros"
    else
      importar_linux "$reg"
      correr_linux "${opcoes[@]}" --relatorio "$TEMP/$nome/$lado.json" \
        >"$TEMP/$nome/$lado.saida" 2>"$TEMP/$nome/$lado.erros"
    fi
    echo $? >"$TEMP/$nome/$lado.estado"
    [ -n "$holder" ] && soltar_procedimento
  done

  d=$TEMP/$nome
  estado=$(cat "$d/windows.estado")
  [ "$estado" = "$esperado" ] || falha "$nome: estado $estado, esperado $esperado: $(cat "$d/windows.saida" "$d/windows.erros")"
  [ "$estado" = "$(cat "$d/linux.estado")" ] || falha "$nome: estado $estado no Windows, $(cat "$d/linux.estado") no Linux"
  for parte in saida erros json; do
    if ! diff <(sem_variaveis <"$d/linux.$parte") <(sem_variaveis <"$d/windows.$parte") >"$d/diff.$parte"; then
      falha "$nome: $parte diferente do programa de Linux (< Linux, > Windows):"
      cat "$d/diff.$parte" >&2
    fi
  done
  [ -s "$d/windows.saida" ] || falha "$nome: sem saída"
  declare -A linhas=()
  i=0
  for b in $bases; do
    i=$((i + 1))
    [ "$b" = inalcancavel ] && continue
    for lado in windows linux; do
      p=$d/$lado
      [ -n "$subpasta" ] && p="$p/$subpasta"
      linhas[$lado]="$(contar "$p/emp$i.fdb" V_IRS2_EX 'ID_TBLIRS2_IRS = 2026011') $(contar "$p/emp$i.fdb" V_IRS 'AA_CIVIL_IRS = 2026')"
    done
    [ "${linhas[windows]}" = "${linhas[linux]}" ] ||
      falha "$nome: base $i com as linhas ${linhas[windows]} no Windows e ${linhas[linux]} no Linux"
    # A new database of a run that went on is updated: more than the two
    # brackets a present set has.
    read -r escaloes _ <<<"${linhas[windows]}"
    if [ "$b" = nova ] && [ "$esperado" != 2 ] && [ "$escaloes" -le 2 ]; then
      falha "$nome: base $i sem os escalões do conjunto 2026011 ($escaloes)"
    fi
  done
  unset linhas
  unset caminhos_lado
  # How the names reached the client: in Windows-1252 and unmarked whenever
  # that code page holds them, as this case's all do.
  [ "$(cut -f2 "$d/nomes.txt" | sort -u)" = ansi ] ||
    falha "$nome: nomes marcados UTF-8: $(cat "$d/nomes.txt")"
  if [ -n "$subpasta" ]; then
    latino=$(printf '%s' "$subpasta" | iconv -f UTF-8 -t WINDOWS-1252)
    grep -qF "/$latino/" "$d/nomes.txt" || falha "$nome: o nome não foi em Windows-1252: $(cat "$d/nomes.txt")"
  fi
  echo "consola: $nome, estado $estado, como no Linux"
done

# ---- The example settings of the package, as written -------------------------
# Only the server's address and the databases' folder change: a server
# named twice, a path the server cannot read, would fail here.
EXEMPLOS="$TEMP/exemplos"
mkdir -p "$EXEMPLOS/dados"
criar_base "$EXEMPLOS/dados/Empresa1.fdb" nova
criar_base "$EXEMPLOS/dados/Empresa2.fdb" nova
exemplo_windows="$PROGRAMA/exemplo-registry.reg"
if [ -f "$exemplo_windows" ]; then
  iconv -f UTF-16 -t UTF-8 "$exemplo_windows" |
    sed -e "s#servidor-tarvo#$FB_TESTE_SERVIDOR#g" -e "s#C:\\\\\\\\Tarvo\\\\\\\\Dados\\\\\\\\#$EXEMPLOS/dados/#g" |
    { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE; } >"$EXEMPLOS/windows.reg"
  importar_windows "$EXEMPLOS/windows.reg"
  correr_windows --todas --verificar >"$EXEMPLOS/windows.saida" 2>&1
  estado=$?
  [ $estado -eq 0 ] || falha "o exemplo de Windows não liga (estado $estado): $(cat "$EXEMPLOS/windows.saida")"
  echo "exemplo de Windows: liga (estado $estado)"
else
  falha "o pacote não tem exemplo-registry.reg"
fi
iconv -f UTF-16 -t UTF-8 "$EXEMPLO_LINUX" |
  sed -e "s#localhost#$FB_TESTE_SERVIDOR#g" -e "s#/var/lib/firebird/data/empresa#$EXEMPLOS/dados/Empresa#g" |
  { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE; } >"$EXEMPLOS/linux.reg"
importar_linux "$EXEMPLOS/linux.reg"
correr_linux --todas --verificar >"$EXEMPLOS/linux.saida" 2>&1
estado=$?
[ $estado -eq 0 ] || falha "docs/exemplo-registry.reg não liga (estado $estado): $(cat "$EXEMPLOS/linux.saida")"
echo "exemplo de Linux: liga (estado $estado)"

# ---- The run's backup, by the Windows program --------------------------------
# Into a folder of the machine that runs it (Z: here), before the database's
# first write; restored by gbak, it is the database as it was before. A
# folder that is a file: nothing written, no file.
COPIA="$TEMP/copia"
mkdir -p "$COPIA/copias"
chmod 777 "$COPIA"
criar_base "$COPIA/emp1.fdb" nova
criar_base "$COPIA/emp2.fdb" nova
: >"$COPIA/ocupado"
escrever_reg "$COPIA/def.reg" "$COPIA/emp1.fdb;$COPIA/emp2.fdb" "$FB_TESTE_SERVIDOR" cpTCP_IP
importar_windows "$COPIA/def.reg"
correr_windows --base "$COPIA/emp1.fdb" --copia-seguranca "$(windows "$COPIA/copias")" >"$COPIA/saida" 2>&1
estado=$?
ficheiros=("$COPIA/copias"/emp1-*.fbk)
if [ $estado -ne 0 ] || [ ${#ficheiros[@]} -ne 1 ] || [ ! -s "${ficheiros[0]}" ]; then
  falha "cópia de segurança: estado $estado, ficheiros ${ficheiros[*]}: $(cat "$COPIA/saida")"
else
  grep -qF "Cópia de segurança guardada em $(windows "${ficheiros[0]}") (" "$COPIA/saida" ||
    falha "cópia de segurança: sem a linha: $(cat "$COPIA/saida")"
  gbak -c -user SYSDBA -password "$FB_TESTE_PASSWORD" "${ficheiros[0]}" "$FB_TESTE_SERVIDOR:$COPIA/reposta.fdb" ||
    falha "cópia de segurança: o gbak -c não a repôs"
  [ "$(contar "$COPIA/reposta.fdb" V_IRS2_EX 'ID_TBLIRS2_IRS = 2026011')" = 0 ] ||
    falha "cópia de segurança: a base reposta já tem o conjunto"
  [ "$(contar "$COPIA/emp1.fdb" V_IRS2_EX 'ID_TBLIRS2_IRS = 2026011')" -gt 2 ] ||
    falha "cópia de segurança: a base não foi atualizada"
  echo "cópia de segurança: guardada, reposta como era antes"
fi
correr_windows --base "$COPIA/emp2.fdb" --copia-seguranca "$(windows "$COPIA/ocupado")" >"$COPIA/saida2" 2>&1
estado=$?
[ $estado -eq 2 ] || falha "cópia de segurança falhada: estado $estado: $(cat "$COPIA/saida2")"
tr -d '\r' <"$COPIA/saida2" | grep -q "^Não foi possível tirar a cópia de segurança de .*; nada foi alterado\.$" ||
  falha "cópia de segurança falhada: sem a linha: $(cat "$COPIA/saida2")"
[ "$(contar "$COPIA/emp2.fdb" V_IRS2 'ID_TBLIRS2_IRS = 2026011')" = 0 ] ||
  falha "cópia de segurança falhada: a base foi alterada"
[ ! -s "$COPIA/ocupado" ] && [ -z "$(ls "$COPIA/copias" | grep -v '^emp1-')" ] ||
  falha "cópia de segurança falhada: ficou um ficheiro"
echo "cópia de segurança falhada: nada alterado (estado $estado)"

# ---- The window, once --------------------------------------------------------
exec 5>"$TEMP/ecra"
Xvfb -displayfd 5 -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
ecra=$!
for _ in $(seq 100); do
  [ -s "$TEMP/ecra" ] && break
  sleep 0.1
done
[ -s "$TEMP/ecra" ] || abortar "o Xvfb não arrancou"
export DISPLAY=:$(head -n1 "$TEMP/ecra")
# The prefix's server started without this display: the window needs one
# that starts with it.
"$WINE" --parar
sleep 1

esperar_janela() {
  local nome=$1 id
  for _ in $(seq 1800); do
    id=$(xdotool search --onlyvisible --name "^$nome\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

JANELA="$TEMP/janela"
criar_base "$JANELA/emp1.fdb" nova
escrever_reg "$JANELA/def.reg" "$FB_TESTE_SERVIDOR:$JANELA/emp1.fdb" "" cpLocal
importar_windows "$JANELA/def.reg"
(cd "$PROGRAMA" && exec "$WINE" ./atualizar-irs.exe) </dev/null >"$JANELA/saida.txt" 2>&1 &
programa=$!
janela=$(esperar_janela "Atualização das Tabelas de IRS") || abortar "a janela não abriu: $(cat "$JANELA/saida.txt")"
# Connected: no box came before the window.
if xdotool search --onlyvisible --name " - (Aviso|Erro)\$" >/dev/null 2>&1; then
  falha "uma caixa abriu com a janela"
fi
sleep 1
# btnAplicar's centre, from the window's control table (488, 231, 75 x 25).
xdotool mousemove --window "$janela" 525 243 click 1
caixa=$(esperar_janela "Tarvo - Informação") || abortar "a caixa de informação não apareceu depois de Aplicar"
if [ -n "${ATUALIZAR_IRS_CAPTURA:-}" ]; then
  sleep 1
  import -window root "$ATUALIZAR_IRS_CAPTURA"
fi
xdotool windowfocus --sync "$caixa" key Return
while xdotool search --onlyvisible --name "^Tarvo - Informação\$" >/dev/null 2>&1; do sleep 0.1; done
xdotool windowfocus --sync "$janela" key alt+F4
for _ in $(seq 300); do
  kill -0 "$programa" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$programa" 2>/dev/null && abortar "a janela não fechou"
wait "$programa"
estado=$?
[ $estado -eq 0 ] || falha "a janela fechou com o estado $estado"
ex=$(contar "$JANELA/emp1.fdb" V_IRS2_EX 'ID_TBLIRS2_IRS = 2026011')
[ "$ex" -gt 2 ] || falha "depois de Aplicar na janela a base não tem os escalões do conjunto 2026011 ($ex)"
echo "janela: ligada, Aplicar, a caixa de informação, $ex escalões do conjunto 2026011"

# The package's Registo: under the user's local application data.
REGISTOS=$(find "$ATUALIZAR_IRS_WINEPREFIX/drive_c/users" -type d -path '*/atualizar-irs/registos' | head -n1)
[ -n "$REGISTOS" ] || falha "a janela não guardou o registo na pasta Registo do pacote"
[ -n "$REGISTOS" ] && grep -q "Todas as Bases de Dados atualizadas com sucesso." "$REGISTOS"/atualizar-irs-*.log ||
  falha "o registo guardado não tem o resumo da execução"

# ---- The window, stopped once --------------------------------------------------
# Three databases, the first slow in its script: "Fechar" asks, "Sim" stops
# the run, whose box counts the three as not updated; the window stays.
criar_base "$JANELA/lenta.fdb" lenta
criar_base "$JANELA/seg.fdb" nova
criar_base "$JANELA/ter.fdb" nova
escrever_reg "$JANELA/tres.reg" \
  "$FB_TESTE_SERVIDOR:$JANELA/lenta.fdb;$FB_TESTE_SERVIDOR:$JANELA/seg.fdb;$FB_TESTE_SERVIDOR:$JANELA/ter.fdb" "" cpLocal
importar_windows "$JANELA/tres.reg"
antes=$(ls "$REGISTOS" 2>/dev/null | wc -l)
(cd "$PROGRAMA" && exec "$WINE" ./atualizar-irs.exe) </dev/null >"$JANELA/saida2.txt" 2>&1 &
programa=$!
janela=$(esperar_janela "Atualização das Tabelas de IRS") || abortar "a janela não abriu: $(cat "$JANELA/saida2.txt")"
sleep 1
xdotool mousemove --window "$janela" 525 243 click 1
sleep 3
# btnFechar's centre (569, 231, 75 x 25).
xdotool mousemove --window "$janela" 606 243 click 1
pergunta=$(esperar_janela "Aviso") || abortar "Fechar durante a execução não perguntou"
xdotool windowfocus --sync "$pergunta" key Return
while xdotool search --onlyvisible --name "^Aviso\$" 2>/dev/null | grep -qx "$pergunta"; do sleep 0.1; done
resumo=$(esperar_janela "Aviso") || abortar "a execução interrompida não acabou na caixa do resumo"
xdotool windowfocus --sync "$resumo" key Return
while xdotool search --onlyvisible --name "^Aviso\$" >/dev/null 2>&1; do sleep 0.1; done
kill -0 "$programa" 2>/dev/null || falha "a janela fechou depois de Sim"
xdotool windowfocus --sync "$janela" key alt+F4
for _ in $(seq 300); do
  kill -0 "$programa" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$programa" 2>/dev/null && abortar "a janela não fechou depois da execução interrompida"
wait "$programa"
estado=$?
[ $estado -eq 0 ] || falha "a janela interrompida fechou com o estado $estado"
novo=$(ls -t "$REGISTOS"/atualizar-irs-*.log 2>/dev/null | head -n1)
[ "$(ls "$REGISTOS" | wc -l)" -eq $((antes + 1)) ] || falha "a execução interrompida não guardou um registo novo"
grep -q "Atualização interrompida: 0 Base(s) de Dados atualizada(s) com sucesso, 0 com erros, 3 não atualizada(s)." "$novo" ||
  falha "o registo da execução interrompida não conta as três: $(cat "$novo")"
legado=$(contar "$JANELA/lenta.fdb" V_IRS 'AA_CIVIL_IRS = 2026')
[ "$legado" -eq 2 ] || falha "a base em curso tem linhas de 2026 por confirmar ($legado)"
for b in seg ter; do
  [ "$(contar "$JANELA/$b.fdb" V_IRS2 '1 = 1')" -eq 0 ] || falha "$b.fdb, não começada, foi alterada"
done
echo "janela: Fechar durante a execução, Sim, três por atualizar, a janela fica e fecha depois"

[ $falhas -eq 0 ]
