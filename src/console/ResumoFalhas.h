#pragma once

#include "console/RelatorioConsola.h"

class LinhasDeLog;

// "- /dados/a.fdb (servidor srv1), Empresa A: módulo de vencimentos não
// registado": a database that did not end complete, on one line.
QString LinhaFalha(const RegistoBase& base);

// After the closing counts, every database of the record that did not end
// complete, in the log and on standard error: the counts alone leave the
// administrator to look for them.
void EscreverFalhas(LinhasDeLog& linhas, const RegistoExecucao& registo);
