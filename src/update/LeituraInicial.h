#pragma once

#include <QString>
#include <functional>
#include <optional>

class Consulta;
class PedidoInterrupcao;

// What the update reads first, with the set's tables reserved: the company
// name, whether the module is registered and the set already there, and
// how many of its brackets are.
struct LeituraInicial {
    QString entidade; // empty when U_EMPRESA has no row or a NULL name
    bool moduloRegistado = false;
    bool existeTabelaAno = false;
    qint64 escaloesConjunto = 0; // V_IRS2_EX rows of the set, header or not
    // The engine's own version ("3.0.11", ENGINE_VERSION), in the same
    // statement; none where the reads went one by one.
    std::optional<QString> versaoServidor;
};

// Called with the company name as soon as it is read, before anything else
// of the database's turn is logged.
using AoLerEntidade = std::function<void(const QString& entidade)>;

// In one statement of a single round trip where the server takes it; where
// it refuses it (a table missing, a name too long, a server older than
// 2.1, which has no ENGINE_VERSION), the three reads one by one, each raising its own error, and the module's check not asked when
// the company name can't be read. A failure met after a stop was asked
// through `paragem` is raised as it is.
LeituraInicial LerInicio(Consulta& qryGeral, const QString& idTabela, const AoLerEntidade& aoLerEntidade,
                         const PedidoInterrupcao* paragem);
