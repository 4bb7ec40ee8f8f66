#include "ui/BasesDadosSeletor.h"
#include "settings/Definicoes.h"
#include "DefinicoesTeste.h"
#include "shell/Erro.h"
#include "Gravadores.h"
#include "settings/Registo.h"

#include <gtest/gtest.h>

namespace {

const ItensSeletor kAntigos{{"ANTIGA.FDB", "OUTRA.FDB"}, {"ANTIGA.FDB", "OUTRA.FDB"}};

void Carregar(ItensSeletor& seletor)
{
    GravadorLinhas log;
    const std::unique_ptr<Registo> registo = AbrirRegistry(log);
    CarregarBasesDados(seletor, *registo);
}

} // namespace

TEST(CarregarBasesDados, LimpaOSeletorAntesDeOEncher)
{
    DefinicoesTeste definicoes;
    ItensSeletor seletor = kAntigos;

    definicoes.ListarBases({"NOVA.FDB", " srv:/b.fdb"});
    Carregar(seletor);
    EXPECT_EQ(seletor.descricoes, QStringList({"NOVA.FDB", " srv:/b.fdb"}));
    EXPECT_EQ(seletor.valores, QStringList({"NOVA.FDB", " srv:/b.fdb"}));

    definicoes.ListarBases({});
    Carregar(seletor);
    EXPECT_TRUE(seletor.descricoes.isEmpty());
    EXPECT_TRUE(seletor.valores.isEmpty());
}

TEST(CarregarBasesDados, UmCaminhoIlegivelDeixaOSeletorComoEstava)
{
    DefinicoesTeste definicoes;
    definicoes.EscreverUtilizador("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\NTQ\\Tarvo\\M\xC3\xB3" "dulos\\V\\BaseDados]\r\n"
                                  "\"Caminho\"=dword:00000001\r\n");
    ItensSeletor seletor = kAntigos;
    try {
        Carregar(seletor);
        ADD_FAILURE() << "no error";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.mensagem(), QString::fromUtf8("Tipo de dados inválido para 'Caminho'"));
    }
    EXPECT_EQ(seletor.descricoes, kAntigos.descricoes);
    EXPECT_EQ(seletor.valores, kAntigos.valores);
}
