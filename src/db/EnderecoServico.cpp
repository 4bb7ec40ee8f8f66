#include "db/EnderecoServico.h"

#include "db/ServidorRemoto.h"

namespace {

const QString kGestor = QStringLiteral("service_mgr");

} // namespace

EnderecoServico EnderecoServicoDe(const ParametrosLigacao& parametros, const QString& path)
{
    switch (parametros.protocolo) {
    case Protocolo::cpTCP_IP:
        return {parametros.servidor + QLatin1Char(':') + kGestor, path};
    case Protocolo::cpNetBEUI:
        return {QStringLiteral("\\\\") + parametros.servidor + QLatin1Char('\\') + kGestor, path};
    case Protocolo::cpNovell:
        return {parametros.servidor + QLatin1Char('@') + kGestor, path};
    case Protocolo::cpLocal:
        break;
    }
    // Read as the client reads the connection string: the server ends at the
    // first ':' (after the ']' of a bracketed IPv6 address).
    if (ServidorRemotoDe(path)) {
        const qsizetype fecho = path.startsWith(QLatin1Char('[')) ? path.indexOf(QLatin1Char(']')) : 0;
        const qsizetype doisPontos = path.indexOf(QLatin1Char(':'), fecho);
        return {path.left(doisPontos + 1) + kGestor, path.mid(doisPontos + 1)};
    }
    return {kGestor, path};
}
