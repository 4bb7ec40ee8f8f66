#pragma once

#include "update/ObservadorAtualizacao.h"
#include "update/PedidoAtualizacao.h"

#include <QString>
#include <QStringList>
#include <functional>

class Ligacao;
class Consulta;
class PedidoInterrupcao;
class Caixas;

// What a run works with, handed to it by its front end.
struct ComponentesAtualizacao {
    Ligacao& IBConn;
    Consulta& qryGeral;
    QString emailSuporte;
    const PedidoInterrupcao& interrupcao;
    const DestinoLog& destino; // the run's lines and boxes
};

// The question asked before a run that overwrites: true when answered yes.
bool ConfirmarSobreposicao(Caixas& caixas);

// The built-in script's lines, as the runner holds them. Raises Erro when
// the resource can't be read.
QStringList LinhasDoScriptSQL();

// The update run one database at a time on the components' connection
// (MotorAtualizacao with one worker, on the calling thread): each database
// of the request in turn, then the summary. Raises only when the script
// can't be loaded, and Interrupcao when the components' request to stop was
// made (Interrupcao.h): then the statement in progress has finished, the
// database's open work is rolled back, the connection is closed, the
// reason is logged and no summary is.
void ExecutarAtualizacao(const PedidoAtualizacao& pedido, ObservadorAtualizacao& observador,
                         ComponentesAtualizacao& componentes);

// One database's turn of the run, with the components' connection and
// lines: connected, updated, closed. `aoLigar`, when given, is called once
// the database is attached, before anything is read; `entidadeLida` hears
// the company name as soon as it is read. Raises Interrupcao as the run
// does, its reason logged, and what aoLigar raises that is neither
// Interrupcao nor std::exception, the connection closed.
TurnoBaseDados AtualizarTurno(const QString& caminho, const PedidoAtualizacao& pedido, const ScriptAtualizacao& script,
                              ComponentesAtualizacao& componentes, const std::function<void(Ligacao&)>& aoLigar,
                              const std::function<void(const QString&)>& entidadeLida);

// What the run says when it stops before a database's turn.
QString TextoInterrupcaoAntesDe(const QString& caminho);

// What the run says when the end of the program cut the connection to the
// database in progress because its server did not answer (PrazoFim.h).
QString TextoInterrupcaoSemResposta(const QString& caminho);

// The line of a database whose server gave no answer to a call within the
// connection's time limit.
QString TextoSemResposta(const QString& servidor, int segundos);

// The line of a database that the run does not try: its server did not
// answer within the time limit earlier in the run.
QString TextoNaoTentada(const QString& caminho, const QString& servidor);

// What ends the program when a call to the server returned not even after
// its connection was cut (PrazoChamada.h): the run can't go on without it.
QString TextoDesistenciaSemResposta(const Ligacao& ligacao);
