#include "db/EstadoCliente.h"

#include "db/ClienteFirebird.h"
#include "db/MensagemCliente.h"

#include <QStringList>
#include <iterator>

namespace {

// The error codes of a status vector, in order; its warnings are not.
QList<qint64> CodigosDoVetor(const ISC_STATUS* vetor, std::size_t tamanho)
{
    QList<qint64> codigos;
    std::size_t i = 0;
    while (i + 1 < tamanho && vetor[i] != isc_arg_end && vetor[i] != isc_arg_warning) {
        if (vetor[i] == isc_arg_gds)
            codigos.append(vetor[i + 1]);
        // A counted string takes a length and a pointer.
        i += vetor[i] == isc_arg_cstring ? 3 : 2;
    }
    return codigos;
}

} // namespace

ErroBD EstadoCliente::Erro(const ClienteFirebird& cliente, bool nomeFicheiroUtf8) const
{
    QStringList linhas;
    const ISC_STATUS* posicao = vetor;
    char linha[1024];
    while (cliente.fb_interpret(linha, sizeof linha, &posicao) > 0)
        linhas.append(TextoMensagemCliente(QByteArray(linha), nomeFicheiroUtf8));

    QString sqlstate;
    if (cliente.fb_sqlstate) {
        char texto[FB_SQLSTATE_SIZE] = {};
        cliente.fb_sqlstate(texto, vetor);
        sqlstate = QString::fromLatin1(texto);
    }
    return ErroBD(linhas, static_cast<int>(cliente.isc_sqlcode(vetor)), sqlstate,
                  CodigosDoVetor(vetor, std::size(vetor)));
}

void EstadoCliente::Verificar(const ClienteFirebird& cliente, bool nomeFicheiroUtf8) const
{
    if (Falhou())
        throw Erro(cliente, nomeFicheiroUtf8);
}

bool EstadoCliente::LigacaoPerdida() const
{
    if (!Falhou())
        return false;
    // The codes stand after isc_arg_gds; every other argument has one value.
    for (const ISC_STATUS* p = vetor; *p != isc_arg_end && p + 1 < vetor + ISC_STATUS_LENGTH; p += 2) {
        if (*p == isc_arg_cstring) {
            p += 1;
            continue;
        }
        if (*p != isc_arg_gds)
            continue;
        switch (p[1]) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_att_shutdown:
            return true;
        default:
            break;
        }
    }
    return false;
}
