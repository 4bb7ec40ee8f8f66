#include "CriacaoJanela.h"

#include "settings/Definicoes.h"
#include "settings/DefinicoesFerramenta.h"
#include "shell/Erro.h"
#include "Gravadores.h"
#include "settings/Registo.h"

#include <QDataStream>
#include <QIODevice>

Resultado CorrerCriacao(const DefinicoesFerramenta& ferramenta)
{
    Resultado resultado;
    Gravadores gravadores;
    try {
        const std::unique_ptr<Registo> registo = AbrirRegistry(gravadores.linhas);
        try {
            resultado.bases = LerBasesDados(*registo);
            ConfigurarLigacao(resultado.ligacao, *registo, ferramenta, gravadores.linhas);
        } catch (const Erro& erro) {
            resultado.erro = erro.mensagem();
        }
    } catch (const Erro& erro) {
        resultado.falhouAoAbrir = true;
        resultado.erro = erro.mensagem();
    }
    resultado.usaHKCU = UsaHKCU;
    resultado.log = gravadores.linhas.linhas;
    return resultado;
}

QByteArray Serializar(const Resultado& r)
{
    QByteArray bytes;
    QDataStream fluxo(&bytes, QIODevice::WriteOnly);
    fluxo << r.usaHKCU << r.falhouAoAbrir << r.erro << r.log << r.bases << r.ligacao.utilizador << r.ligacao.password
          << r.ligacao.papel << r.ligacao.servidor << static_cast<int>(r.ligacao.protocolo);
    return bytes;
}

Resultado Desserializar(const QByteArray& bytes)
{
    Resultado r;
    QDataStream fluxo(bytes);
    int protocolo = 0;
    fluxo >> r.usaHKCU >> r.falhouAoAbrir >> r.erro >> r.log >> r.bases >> r.ligacao.utilizador >> r.ligacao.password
        >> r.ligacao.papel >> r.ligacao.servidor >> protocolo;
    r.ligacao.protocolo = static_cast<Protocolo>(protocolo);
    return r;
}
