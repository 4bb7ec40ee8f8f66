#include "db/BlocoParametros.h"

#include "shell/Erro.h"
#include "shell/Windows1252.h"

#include <ibase.h>
#include <limits>

namespace {

void Acrescentar(QByteArray& bloco, char etiqueta, const QByteArray& valor, const char* nome)
{
    if (valor.size() > std::numeric_limits<unsigned char>::max())
        throw Erro(QStringLiteral("O parâmetro de ligação %1 é demasiado longo.").arg(QString::fromLatin1(nome)));
    bloco.append(etiqueta);
    bloco.append(static_cast<char>(valor.size()));
    bloco.append(valor);
}

QByteArray Numero4(int valor)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) // the client reads numbers little-endian
        bytes[i] = static_cast<char>((valor >> (8 * i)) & 0xFF);
    return bytes;
}

// A request's item: its tag, a two-byte length and the value.
void AcrescentarLongo(QByteArray& bloco, char etiqueta, const QByteArray& valor, const char* nome)
{
    if (valor.size() > std::numeric_limits<unsigned short>::max())
        throw Erro(
            QStringLiteral("O parâmetro do gestor de serviços %1 é demasiado longo.").arg(QString::fromLatin1(nome)));
    bloco.append(etiqueta);
    bloco.append(static_cast<char>(valor.size() & 0xFF));
    bloco.append(static_cast<char>((valor.size() >> 8) & 0xFF));
    bloco.append(valor);
}

} // namespace

QByteArray BlocoParametrosServico(const ParametrosLigacao& parametros, const bool utf8)
{
    QByteArray bloco;
    bloco.append(static_cast<char>(isc_spb_version));
    bloco.append(static_cast<char>(isc_spb_current_version));
    // As in the attachment's block: no append may move the password.
    bloco.reserve(2 + 5 * (2 + std::numeric_limits<unsigned char>::max()));
    if (!parametros.utilizador.isEmpty())
        Acrescentar(bloco, isc_spb_user_name, ParaWindows1252(parametros.utilizador), "utilizador");
    if (!parametros.password.isEmpty())
        Acrescentar(bloco, isc_spb_password, parametros.password, "password");
    if (!parametros.papel.isEmpty())
        Acrescentar(bloco, isc_spb_sql_role_name, ParaWindows1252(parametros.papel), "papel");
    if (parametros.protocolo != Protocolo::cpLocal && parametros.tempoLimiteSegundos > 0)
        Acrescentar(bloco, isc_spb_connect_timeout, Numero4(parametros.tempoLimiteSegundos), "tempo limite");
    if (utf8)
        Acrescentar(bloco, isc_spb_utf8_filename, QByteArray(), "nomes em UTF-8");
    return bloco;
}

QByteArray BlocoInicioCopia(const QByteArray& baseDados)
{
    QByteArray bloco(1, static_cast<char>(isc_action_svc_backup));
    AcrescentarLongo(bloco, isc_spb_dbname, baseDados, "base de dados");
    // The server's gbak writes the backup to the service's output, which
    // the client reads.
    AcrescentarLongo(bloco, isc_spb_bkp_file, QByteArrayLiteral("stdout"), "ficheiro");
    return bloco;
}

QByteArray BlocoParametrosLigacao(const ParametrosLigacao& parametros, const QString& characterSet, int dialecto,
                                  bool remota)
{
    QByteArray bloco(1, static_cast<char>(isc_dpb_version1));
    // Room for every parameter at its longest, so that no append moves the
    // password and leaves a copy behind in freed memory.
    bloco.reserve(1 + 7 * (2 + std::numeric_limits<unsigned char>::max()));
    if (!parametros.utilizador.isEmpty())
        Acrescentar(bloco, isc_dpb_user_name, ParaWindows1252(parametros.utilizador), "utilizador");
    if (!parametros.password.isEmpty())
        Acrescentar(bloco, isc_dpb_password, parametros.password, "password");
    if (!parametros.papel.isEmpty())
        Acrescentar(bloco, isc_dpb_sql_role_name, ParaWindows1252(parametros.papel), "papel");
    Acrescentar(bloco, isc_dpb_lc_ctype, characterSet.toLatin1(), "character set");

    Acrescentar(bloco, isc_dpb_sql_dialect, Numero4(dialecto), "dialecto");
    // A server that does not answer fails the attempt in bounded time.
    if (remota && parametros.tempoLimiteSegundos > 0)
        Acrescentar(bloco, isc_dpb_connect_timeout, Numero4(parametros.tempoLimiteSegundos), "tempo limite");
    return bloco;
}

QByteArray BlocoParametrosTransacao(const OpcoesTransacao& opcoes)
{
    const char bloco[] = {isc_tpb_version3, opcoes.soLeitura ? char{isc_tpb_read} : char{isc_tpb_write},
                          isc_tpb_read_committed, isc_tpb_rec_version};
    QByteArray tpb(bloco, sizeof bloco);
    if (opcoes.esperaSegundos > 0) {
        tpb.append(static_cast<char>(isc_tpb_wait));
        tpb.append(static_cast<char>(isc_tpb_lock_timeout));
        tpb.append(static_cast<char>(4));
        for (int i = 0; i < 4; ++i)
            tpb.append(static_cast<char>((opcoes.esperaSegundos >> (8 * i)) & 0xFF));
    } else {
        tpb.append(static_cast<char>(isc_tpb_nowait));
    }
    for (const QString& tabela : opcoes.reservas) {
        Acrescentar(tpb, isc_tpb_lock_write, tabela.toLatin1(), "tabela");
        tpb.append(static_cast<char>(isc_tpb_protected));
    }
    return tpb;
}
