#include "EstadoCliente.h"

#include "ClienteFirebird.h"
#include "Windows1252.h"

#include <QStringList>

ErroBD EstadoCliente::Erro(const ClienteFirebird& cliente) const
{
    QStringList linhas;
    const ISC_STATUS* posicao = vetor;
    char linha[1024];
    while (cliente.fb_interpret(linha, sizeof linha, &posicao) > 0)
        linhas.append(DeWindows1252(QByteArray(linha)));

    QString sqlstate;
    if (cliente.fb_sqlstate) {
        char texto[FB_SQLSTATE_SIZE] = {};
        cliente.fb_sqlstate(texto, vetor);
        sqlstate = QString::fromLatin1(texto);
    }
    return ErroBD(linhas, static_cast<int>(cliente.isc_sqlcode(vetor)), sqlstate);
}

void EstadoCliente::Verificar(const ClienteFirebird& cliente) const
{
    if (Falhou())
        throw Erro(cliente);
}
