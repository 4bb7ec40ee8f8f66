/*
 * Checks a list of databases one after another over a single connection, which is opened and
 * closed for each, and tells the observer every step. One VerificacaoLista lives through the whole
 * loop and takes in each successful reading, so the order of the paths matters. A std::exception
 * from one database becomes an error text in its turn and the loop goes on. A request to stop,
 * looked at before and after each database, ends it with false.
 */
#include "update/ExecucaoVerificacao.h"

#include "db/Ligacao.h"
#include "db/LigarBaseDados.h"
#include "db/TamanhoBaseDados.h"
#include "shell/Erro.h"
#include "shell/Interrupcao.h"
#include "shell/TextoVisivel.h"

#include <QElapsedTimer>

namespace {

VerificacaoTurno VerificarTurno(const QString& caminho, const QString& idTabela, const QStringList& linhasScript,
                                Ligacao& ligacao, VerificacaoLista& lista, bool lerTamanho)
{
    QElapsedTimer relogio;
    relogio.start();
    VerificacaoTurno turno{caminho, std::nullopt, QString(), 0, std::nullopt, QString()};
    // Named before the attach, so a turn whose attach fails still tells its server.
    if (const std::optional<ServidorRemoto> servidor = ligacao.Servidor(caminho))
        turno.servidor = TextoVisivel(NomeServidor(*servidor));
    try {
        LigarBaseDados(ligacao, caminho);
        turno.verificacao = VerificarBaseDados(ligacao, idTabela, linhasScript);
        if (lerTamanho)
            turno.bytes = TamanhoBaseDados(ligacao);
        // Reached only once the reading is there; a database that failed earlier adds nothing to
        // the list.
        lista.Prever(caminho, *turno.verificacao);
        ligacao.Fechar();
    } catch (const std::exception& erro) {
        // A failure in the size or in Fechar also drops a reading already made: a turn with an
        // error never holds one.
        turno.verificacao.reset();
        turno.erroLigacao = MensagemDe(erro);
        try {
            ligacao.Fechar();
        } catch (const std::exception&) {
            // The connection's own error is the one to tell.
        }
    }
    turno.duracaoMs = relogio.elapsed();
    return turno;
}

} // namespace

bool ExecutarVerificacao(const QStringList& caminhos, bool sobrepor, const QString& idTabela,
                         const QStringList& linhasScript, Ligacao& ligacao, const PedidoInterrupcao& interrupcao,
                         ObservadorVerificacao& observador, bool lerTamanho)
{
    VerificacaoLista lista(sobrepor);
    for (qsizetype i = 0; i < caminhos.size(); ++i) {
        observador.EntreBases();
        if (interrupcao.Pedida()) {
            observador.InterrompidaAntes(i);
            return false;
        }
        observador.InicioBaseDados(i, caminhos[i]);
        const VerificacaoTurno turno = VerificarTurno(caminhos[i], idTabela, linhasScript, ligacao, lista, lerTamanho);
        // Told even when a stop came during the reading; then exactly one of InterrompidaEm and
        // FimBaseDados follows.
        observador.BaseVerificada(i, turno);
        // A check that a request to stop cut short is no answer for it.
        if (interrupcao.Pedida()) {
            observador.InterrompidaEm(i);
            return false;
        }
        observador.FimBaseDados(i, turno);
    }
    return true;
}
