#include "Consulta.h"

namespace {

// Closes the query on the way out, also when reading failed.
struct FecharAoSair {
    Consulta& consulta;
    ~FecharAoSair()
    {
        try {
            consulta.Fechar();
        } catch (...) {
            // The read's own error, if any, is the one to pass on.
        }
    }
};

} // namespace

QString ObterEntidade(Consulta& qryGeral)
{
    qryGeral.DefinirSQL(QStringLiteral("SELECT FIRST 1 NM_EMPRESA_EMP FROM U_EMPRESA"));
    qryGeral.Abrir();
    FecharAoSair fechar{qryGeral};
    return qryGeral.Texto(0);
}
