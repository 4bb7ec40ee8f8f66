#include "db/NomeFicheiroCliente.h"

#include "shell/Windows1252.h"

#include <ibase.h>

bool NomesFicheiroUtf8(const std::optional<VersaoFicheiro>& versao, bool temFbSqlstate)
{
    if (!versao)
        return temFbSqlstate;
    return versao->major > 2 || (versao->major == 2 && versao->minor >= 5);
}

QByteArray BytesNomeFicheiro(const QString& nome, bool utf8)
{
    return utf8 ? nome.toUtf8() : ParaWindows1252(nome);
}

void MarcarNomeFicheiroUtf8(QByteArray& bloco)
{
    bloco.append(static_cast<char>(isc_dpb_utf8_filename));
    bloco.append('\0');
}
