# Sourced by this folder's scripts, after ../comum/construcao.sh: the
# timing helpers, a temporary folder removed at the end, and in it
# $grande, the payroll template with $linhas 2000-byte rows of text that
# does not compress away beside its tables.
mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
chmod 777 "$pasta"
grande=$pasta/grande.fdb
cp "$modelo" "$grande"
isql-fb -q -b -u SYSDBA "$grande" >/dev/null <<SQL
CREATE TABLE ENCHIMENTO (ID INTEGER, TEXTO VARCHAR(2000));
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN
  WHILE (I < $linhas) DO BEGIN
    INSERT INTO ENCHIMENTO VALUES (:I, LPAD('', 2000, UUID_TO_CHAR(GEN_UUID())));
    I = I + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
chmod 666 "$grande"
