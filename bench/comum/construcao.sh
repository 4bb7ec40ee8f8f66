# Sourced by the benchmarks' medir.sh after setting corridas_por_omissao:
# takes "<build folder> [runs]", sets construcao, corridas and the payroll
# template modelo; exigir stops at the first of its files that is missing.
construcao=$(cd "${1:?usage: $0 <build folder> [runs]}" && pwd)
corridas=${2:-$corridas_por_omissao}
modelo=$construcao/tests/support/payroll_modelo.fdb
exigir() {
  for f in "$modelo" "$@"; do
    [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
  done
}
