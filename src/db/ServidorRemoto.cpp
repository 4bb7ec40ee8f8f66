#include "db/ServidorRemoto.h"

std::optional<ServidorRemoto> ServidorRemotoDe(const QString& servidor, const QString& caminho)
{
    if (servidor.isEmpty() || caminho.isEmpty() || caminho.startsWith(QLatin1String("//")))
        return std::nullopt;
#ifdef _WIN32
    // The Windows client reads one letter before the ':' as a drive.
    if (servidor.size() == 1 && servidor.at(0).isLetter() && servidor.at(0).unicode() < 0x80)
        return std::nullopt;
#endif

    ServidorRemoto remoto;
    const qsizetype barra = servidor.indexOf(QLatin1Char('/'));
    remoto.maquina = barra < 0 ? servidor : servidor.left(barra);
    remoto.servico = barra < 0 ? QString() : servidor.mid(barra + 1);
    if (remoto.maquina.size() > 1 && remoto.maquina.startsWith(QLatin1Char('['))
        && remoto.maquina.endsWith(QLatin1Char(']')))
        remoto.maquina = remoto.maquina.mid(1, remoto.maquina.size() - 2);
    if (remoto.servico.isEmpty())
        remoto.servico = QStringLiteral("gds_db");
    if (remoto.maquina.isEmpty())
        return std::nullopt;
    return remoto;
}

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
    if (doisPontos < 0)
        return std::nullopt;
    return ServidorRemotoDe(baseDados.left(doisPontos), baseDados.mid(doisPontos + 1));
}

std::optional<ServidorRemoto> ServidorRemotoDaLigacao(const ParametrosLigacao& parametros, const QString& path)
{
    switch (parametros.protocolo) {
    case Protocolo::cpTCP_IP:
        return ServidorRemotoDe(parametros.servidor, path);
    case Protocolo::cpLocal:
        return ServidorRemotoDe(path);
    case Protocolo::cpNetBEUI:
    case Protocolo::cpNovell:
        break;
    }
    return std::nullopt;
}

bool LigacaoRemota(const ParametrosLigacao& parametros, const QString& path)
{
    return parametros.protocolo != Protocolo::cpLocal || ServidorRemotoDe(path).has_value();
}

QString NomeServidor(const ServidorRemoto& servidor)
{
    if (servidor.servico == QStringLiteral("gds_db"))
        return servidor.maquina;
    return servidor.maquina + QLatin1Char('/') + servidor.servico;
}
