/* The objects of a payroll company database that the tool reads and
   writes, with a little data. Run by isql after a CREATE DATABASE with
   DEFAULT CHARACTER SET ISO8859_1 (see tests/support/CMakeLists.txt). */

CREATE DOMAIN p_integer AS INTEGER;
CREATE DOMAIN p_smallint AS SMALLINT;
/* Two decimals, so that amounts list as the script writes them. */
CREATE DOMAIN p_numeric53 AS NUMERIC(15,2);
CREATE DOMAIN vrchar100 AS VARCHAR(100);

CREATE EXCEPTION EDB_NTQ$_ACESSDENIED 'Acesso negado.';

CREATE TABLE U_EMPRESA (
  NM_EMPRESA_EMP VARCHAR(100)
);

CREATE TABLE NTQ$MODULE (
  DS_MODULE VARCHAR(10) NOT NULL PRIMARY KEY
);

CREATE TABLE V_IRS2 (
  ID_TBLIRS2_IRS p_integer NOT NULL PRIMARY KEY,
  AA_TBLIRS2_IRS p_smallint,
  NR_TBLIRS2_IRS p_smallint,
  DT_TBLIRS2_IRS DATE,
  DS_TBLIRS2_IRS VARCHAR(10)
);

/* Deleting a set's header takes its brackets with it. */
CREATE TABLE V_IRS2_EX (
  ID_TBLIRS2EX_IRX p_integer NOT NULL PRIMARY KEY,
  ID_TBLIRS2_IRS p_integer NOT NULL,
  IC_CASADO_IRX p_smallint,
  NR_TITULARES_IRX p_smallint,
  IC_DEPENDENTES_IRX p_smallint,
  IC_DEFICIENTE_IRX p_smallint,
  VL_INCIDENCIA_IRX NUMERIC(15,2),
  TX_MAXIMA_IRX NUMERIC(15,2),
  VL_ABATER_IRX NUMERIC(15,2),
  DS_ABATER_IRX vrchar100,
  VL_ADICIONAL_IRX NUMERIC(15,2),
  TX_EFETIVA_IRX NUMERIC(15,1),
  CONSTRAINT FK_V_IRS2_EX_V_IRS2 FOREIGN KEY (ID_TBLIRS2_IRS)
    REFERENCES V_IRS2 (ID_TBLIRS2_IRS) ON DELETE CASCADE
);

CREATE TABLE V_IRS (
  ID_IRS p_integer NOT NULL PRIMARY KEY,
  AA_CIVIL_IRS p_smallint NOT NULL,
  IC_CASADO_IRS p_smallint,
  IC_DEPENDENTES_IRS p_smallint,
  NR_TITULARES_IRS p_smallint,
  NR_DEPENDENTES_IRS p_smallint,
  VL_MINIMO_IRS NUMERIC(15,2),
  VL_MAXIMO_IRS NUMERIC(15,2)
);

CREATE GENERATOR V_IRS2_EX;
CREATE GENERATOR V_IRS;

SET TERM ^ ;
/* The earlier definition, for the tool's ALTER to replace. */
CREATE PROCEDURE v_irs2_do_sel (
  id p_integer,
  tabela p_smallint,
  version_check p_smallint = null)
RETURNS (
  remuneracao_mensal p_numeric53,
  taxa_maxima p_numeric53,
  parcela vrchar100,
  parcela_adicional p_numeric53,
  taxa_efetiva p_numeric53,
  tabela_num p_smallint,
  designacao_tabela vrchar100)
AS
BEGIN
  /* Selectable, and lists nothing. */
  IF (1 = 0) THEN
    SUSPEND;
END^
SET TERM ; ^

CREATE ROLE TARVO;
GRANT SELECT, INSERT, UPDATE, DELETE ON U_EMPRESA TO ROLE TARVO;
GRANT SELECT, INSERT, UPDATE, DELETE ON NTQ$MODULE TO ROLE TARVO;
GRANT SELECT, INSERT, UPDATE, DELETE ON V_IRS2 TO ROLE TARVO;
GRANT SELECT, INSERT, UPDATE, DELETE ON V_IRS2_EX TO ROLE TARVO;
GRANT SELECT, INSERT, UPDATE, DELETE ON V_IRS TO ROLE TARVO;
GRANT EXECUTE ON PROCEDURE v_irs2_do_sel TO ROLE TARVO;
GRANT USAGE ON GENERATOR V_IRS2_EX TO ROLE TARVO;
GRANT USAGE ON GENERATOR V_IRS TO ROLE TARVO;
/* The tests' user with the role; another user of theirs has none. */
GRANT TARVO TO USER TESTE_COM_PAPEL;
COMMIT;

INSERT INTO U_EMPRESA VALUES ('Empresa de Teste, Lda.');
INSERT INTO NTQ$MODULE VALUES ('P');
INSERT INTO NTQ$MODULE VALUES ('V');
/* Legacy rows of two years: the script replaces those of 2026 only. */
INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2025, 0, 0, 1, 0, 0, 999999.99);
INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2025, 1, 0, 1, 0, 0, 999999.99);
INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2026, 0, 0, 1, 0, 0, 888888.88);
INSERT INTO V_IRS VALUES (gen_id(V_IRS, 1), 2026, 1, 1, 2, 9, 0, 888888.88);
COMMIT;
