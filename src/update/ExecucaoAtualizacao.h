#pragma once

#include "AtualizarBaseDados.h"

#include <QString>
#include <QStringList>
#include <optional>

class Ligacao;
class Consulta;
class ScriptSQL;

// How one database's turn of the run ended.
struct TurnoBaseDados {
    QString caminho;
    std::optional<QString> entidade; // when the company name was read
    bool atualizada = false;         // counted as a success and not as a failure
    std::optional<ResultadoAtualizacao> resultado; // when the per-database update returned
};

// The run's closing box, by the window's two counts.
void EscreverResumo(int sucessos, int falhas);

// What the update run reads and changes in the main window.
class VistaAtualizacao {
public:
    virtual ~VistaAtualizacao() = default;
    virtual bool Todas() const = 0;    // dxceBDAll checked
    virtual bool Sobrepor() const = 0; // dxceOverride checked
    virtual QString TextoBaseDados() const = 0;
    // The item the operator chose, -1 when none is current.
    virtual qsizetype IndiceBaseDados() const = 0;
    virtual QStringList DescricoesBaseDados() const = 0;
    virtual QStringList ValoresBaseDados() const = 0;
    virtual QString TextoAnoIRS() const = 0;
    virtual void LimparLog() = 0;
    // Around each database's turn, for a front end that follows them one by
    // one; the window follows none.
    virtual void InicioBaseDados(const QString& /*caminho*/) {}
    virtual void FimBaseDados(const TurnoBaseDados& /*turno*/) {}
    // A front end that counts otherwise says so in its own summary.
    virtual void Resumir(int sucessos, int falhas) { EscreverResumo(sucessos, falhas); }
};

struct ComponentesAtualizacao {
    Ligacao& IBConn;
    Consulta& qryGeral;
    ScriptSQL& scptIRS;
    QString emailSuporte;
};

// The built-in script's lines, as the runner holds them. Raises Erro when
// the resource can't be read.
QStringList LinhasDoScriptSQL();

// The update run behind "Aplicar", without the hourglass, which the window
// shows around it. Raises only when the script can't be loaded, and
// Interrupcao when an interruption was asked for (Interrupcao.h): then the
// statement in progress has finished, the database's open work is rolled
// back, the connection is closed, the reason is logged and no summary is.
void ExecutarAtualizacao(VistaAtualizacao& vista, ComponentesAtualizacao& componentes);

// What the run says when the end of the program cut the connection to the
// database in progress because its server did not answer (PrazoFim.h).
QString TextoInterrupcaoSemResposta(const QString& caminho);
