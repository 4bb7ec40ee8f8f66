#include "db/IdentidadeBaseDados.h"

#include "db/ClienteFirebird.h"
#include "db/EstadoCliente.h"
#include "db/Ligacao.h"
#include "db/ServidorRemoto.h"
#include "db/VersaoMotor.h"
#include "platform/IdentidadeFicheiro.h"

#include <QByteArray>

namespace {

// The value of `item` in a reply of isc_database_info: item, length in two
// bytes (least significant first), value; nothing when the server did not
// give it.
std::optional<QByteArray> ValorDoItem(const char* resposta, qsizetype tamanho, char item)
{
    qsizetype i = 0;
    while (i + 3 <= tamanho && resposta[i] != isc_info_end) {
        const char deste = resposta[i];
        const auto comprimento = static_cast<qsizetype>(static_cast<unsigned char>(resposta[i + 1])
                                                        | static_cast<unsigned char>(resposta[i + 2]) << 8);
        i += 3;
        if (deste == isc_info_truncated || i + comprimento > tamanho)
            return std::nullopt;
        if (deste == item)
            return QByteArray(resposta + i, comprimento);
        i += comprimento;
    }
    return std::nullopt;
}

// isc_info_db_id: a count, then each string with its length in one byte;
// the first is the file as the server expanded its name.
std::optional<QByteArray> NomeExpandido(const QByteArray& valor)
{
    if (valor.size() < 2)
        return std::nullopt;
    const auto comprimento = static_cast<unsigned char>(valor[1]);
    if (comprimento == 0 || 2 + comprimento > valor.size())
        return std::nullopt;
    return valor.mid(2, comprimento);
}

bool NaPropriaMaquina(const QString& maquina)
{
    return maquina.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || maquina.startsWith(QLatin1String("127.")) || maquina == QLatin1String("::1");
}

std::optional<QString> IdentidadeLocal(const QString& ficheiro)
{
    if (const auto local = IdentidadeFicheiro(ficheiro.toStdString()))
        return QStringLiteral("local:") + QString::fromStdString(*local);
    return std::nullopt;
}

} // namespace

std::optional<QString> IdentidadeBaseDados(Ligacao& ligacao)
{
    ligacao.ExigirAberta();
    // The server's version in the same request: no round trip of its own.
    const char pedido[] = {static_cast<char>(fb_info_db_file_id), isc_info_db_id, isc_info_firebird_version,
                           isc_info_end};
    char resposta[1024];
    EstadoCliente estado;
    ligacao.Cliente().isc_database_info(estado.vetor, ligacao.Handle(), sizeof pedido, pedido, sizeof resposta,
                                        resposta);
    if (estado.Falhou())
        return std::nullopt;
    if (const auto versao = ValorDoItem(resposta, sizeof resposta, isc_info_firebird_version))
        if (auto motor = VersaoDoMotor(*versao))
            ligacao.DefinirVersaoServidor(std::move(motor));
    if (const auto ficheiro = ValorDoItem(resposta, sizeof resposta, static_cast<char>(fb_info_db_file_id));
        ficheiro && !ficheiro->isEmpty())
        return QStringLiteral("ficheiro:") + QString::fromLatin1(*ficheiro);

    const ParametrosLigacao& parametros = ligacao.Parametros();
    const auto servidor = ServidorRemotoDaLigacao(parametros, ligacao.Path());
    if (parametros.protocolo == Protocolo::cpLocal && !servidor) {
        if (const auto local = IdentidadeLocal(ligacao.Path()))
            return local;
    }
    const auto id = ValorDoItem(resposta, sizeof resposta, isc_info_db_id);
    const auto nome = id ? NomeExpandido(*id) : std::nullopt;
    if (!nome)
        return std::nullopt;
    const QString maquina = servidor ? servidor->maquina : parametros.servidor;
    return QStringLiteral("nome:%1|%2").arg(maquina, QString::fromUtf8(*nome));
}

std::optional<QString> IdentidadeSemLigar(const ParametrosLigacao& parametros, const QString& path)
{
    const auto servidor = ServidorRemotoDaLigacao(parametros, path);
    switch (parametros.protocolo) {
    case Protocolo::cpLocal:
        if (!servidor)
            return IdentidadeLocal(path);
        if (!NaPropriaMaquina(servidor->maquina))
            return std::nullopt;
        // "host:path": the file is what follows the server's ':'.
        return IdentidadeLocal(path.mid(path.indexOf(QLatin1Char(':'), path.indexOf(QLatin1Char(']')) + 1) + 1));
    case Protocolo::cpTCP_IP:
        if (!servidor || !NaPropriaMaquina(servidor->maquina))
            return std::nullopt;
        return IdentidadeLocal(path);
    case Protocolo::cpNetBEUI:
    case Protocolo::cpNovell:
        break;
    }
    return std::nullopt;
}
