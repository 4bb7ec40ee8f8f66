#include "CriacaoJanela.h"

#include "Definicoes.h"
#include "Erro.h"
#include "Gravadores.h"
#include "Registo.h"

#include <QDataStream>
#include <QIODevice>

Resultado CorrerCriacao()
{
    Resultado resultado;
    GravadoresInstalados gravadores;
    try {
        const std::unique_ptr<Registo> registo = AbrirRegistry();
        try {
            CarregarBasesDados(resultado.seletor, *registo);
            ConfigurarLigacao(resultado.ligacao, *registo);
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
    fluxo << r.usaHKCU << r.falhouAoAbrir << r.erro << r.log << r.seletor.descricoes << r.seletor.indicesImagem
          << r.seletor.valores << r.ligacao.utilizador << r.ligacao.password << r.ligacao.papel
          << static_cast<int>(r.ligacao.modoPassword) << r.ligacao.servidor << static_cast<int>(r.ligacao.protocolo);
    return bytes;
}

Resultado Desserializar(const QByteArray& bytes)
{
    Resultado r;
    QDataStream fluxo(bytes);
    int modo = 0;
    int protocolo = 0;
    fluxo >> r.usaHKCU >> r.falhouAoAbrir >> r.erro >> r.log >> r.seletor.descricoes >> r.seletor.indicesImagem
        >> r.seletor.valores >> r.ligacao.utilizador >> r.ligacao.password >> r.ligacao.papel >> modo
        >> r.ligacao.servidor >> protocolo;
    r.ligacao.modoPassword = static_cast<ModoPassword>(modo);
    r.ligacao.protocolo = static_cast<Protocolo>(protocolo);
    return r;
}
