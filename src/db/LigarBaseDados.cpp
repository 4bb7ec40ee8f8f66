#include "db/LigarBaseDados.h"

#include "db/ErroBD.h"
#include "db/Ligacao.h"

#include <exception>

void LigarBaseDados(Ligacao& ligacao, const QString& path)
{
    if (ligacao.Path() != path && ligacao.Aberta())
        ligacao.Fechar();
    if (ligacao.Aberta() && !ligacao.Viva()) {
        try {
            ligacao.Fechar();
        } catch (const std::exception&) {
            // A dropped connection can't detach cleanly; it ends closed,
            // and opening it again is what tells whether the server is back.
        }
    }
    if (!ligacao.Aberta()) {
        ligacao.DefinirPath(path);
        try {
            ligacao.Abrir();
        } catch (const ErroBD& erro) {
            // isc_login: the server's English text alone does not say which
            // setting to mend.
            constexpr qint64 kLoginRecusado = 335544472;
            const QString& origem = ligacao.Parametros().origemPassword;
            if (!erro.codigos().contains(kLoginRecusado) || origem.isEmpty())
                throw;
            QStringList linhas = MensagemDe(erro).split(QStringLiteral("\r\n"));
            linhas << QString::fromUtf8("O servidor recusou o utilizador %1 com a palavra-passe lida %2; corrija-a "
                                        "aí (a palavra-passe não é mostrada).")
                          .arg(ligacao.Parametros().utilizador, origem);
            throw ErroBD(linhas, erro.sqlcode(), erro.sqlstate(), erro.codigos());
        }
    }
}
