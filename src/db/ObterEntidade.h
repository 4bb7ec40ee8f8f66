#pragma once

#include <QString>

class Consulta;

// "SELECT FIRST 1 NM_EMPRESA_EMP FROM U_EMPRESA"; no row gives empty text.
QString ObterEntidade(Consulta& qryGeral);
