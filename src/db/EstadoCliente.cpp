#include "db/EstadoCliente.h"

#include "db/ClienteFirebird.h"
#include "db/MensagemCliente.h"

#include <QStringList>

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
    return ErroBD(linhas, static_cast<int>(cliente.isc_sqlcode(vetor)), sqlstate);
}

void EstadoCliente::Verificar(const ClienteFirebird& cliente, bool nomeFicheiroUtf8) const
{
    if (Falhou())
        throw Erro(cliente, nomeFicheiroUtf8);
}
