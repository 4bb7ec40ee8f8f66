#include "ServidorRemoto.h"

std::optional<ServidorRemoto> ServidorRemotoDe(const QString& baseDados)
{
    qsizetype doisPontos = -1;
    if (baseDados.startsWith(QLatin1Char('['))) {
        const qsizetype fecho = baseDados.indexOf(QLatin1Char(']'));
        if (fecho < 0)
            return std::nullopt;
        doisPontos = baseDados.indexOf(QLatin1Char(':'), fecho + 1);
    } else {
        doisPontos = baseDados.indexOf(QLatin1Char(':'));
    }
#ifdef _WIN32
    // The Windows client reads one letter before the ':' as a drive.
    if (doisPontos == 1 && baseDados.at(0).isLetter() && baseDados.at(0).unicode() < 0x80)
        return std::nullopt;
#endif
    if (doisPontos <= 0 || doisPontos == baseDados.size() - 1
        || baseDados.mid(doisPontos + 1).startsWith(QLatin1String("//")))
        return std::nullopt;

    ServidorRemoto servidor;
    const QString no = baseDados.left(doisPontos);
    const qsizetype barra = no.indexOf(QLatin1Char('/'));
    servidor.maquina = barra < 0 ? no : no.left(barra);
    servidor.servico = barra < 0 ? QString() : no.mid(barra + 1);
    if (servidor.maquina.size() > 1 && servidor.maquina.startsWith(QLatin1Char('['))
        && servidor.maquina.endsWith(QLatin1Char(']')))
        servidor.maquina = servidor.maquina.mid(1, servidor.maquina.size() - 2);
    if (servidor.servico.isEmpty())
        servidor.servico = QStringLiteral("gds_db");
    if (servidor.maquina.isEmpty())
        return std::nullopt;
    return servidor;
}
