#include "AmbienteDefinicoes.h"
#include "settings/Definicoes.h"
#include "settings/DefinicoesFerramenta.h"
#include "settings/PastaRegistos.h"
#include "shell/Erro.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Conteudo(const QString& caminho)
{
    QFile ficheiro(caminho);
    return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray("<não abre>");
}

QString MensagemDe(const std::function<void()>& accao)
{
    try {
        accao();
    } catch (const Erro& erro) {
        return erro.mensagem();
    }
    return {};
}

TEST(DefinicoesFerramenta, OFicheiroEnviadoTemAsPredefinicoes)
{
    const DefinicoesFerramenta enviado = DefinicoesFerramenta::DoFicheiro(FICHEIRO_DEFINICOES_ENVIADO);
    EXPECT_EQ(PasswordPredefinida(enviado), "plumcider");
    EXPECT_EQ(EmailSuporte(enviado), "suporte@ntq.example");
    EXPECT_EQ(TempoLimiteLigacao(enviado), 15);
    // Only the Windows package keeps the runs' logs.
    EXPECT_TRUE(PastaRegistos(enviado).isEmpty());
    // The build puts the same file beside the program.
    EXPECT_EQ(Conteudo(FICHEIRO_DEFINICOES_AO_LADO_DO_PROGRAMA), Conteudo(FICHEIRO_DEFINICOES_ENVIADO));
}

TEST(DefinicoesFerramenta, LeValoresComoEstaoEscritos)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroFerramenta(), "; notas\r\n# mais notas\r\n[ligacao]\r\n  passwordpredefinida =  a;b,c=d \r\n"
                                            "[Suporte]\r\nEmail=\" apoio@exemplo.pt \"\r\n[Outra]\r\nEmail=nao\r\n");
    EXPECT_EQ(PasswordPredefinida(ambiente.Ferramenta()), "a;b,c=d");
    EXPECT_EQ(EmailSuporte(ambiente.Ferramenta()), " apoio@exemplo.pt ");
}

TEST(DefinicoesFerramenta, PasswordEmWindows1252)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroFerramenta(), "[Ligacao]\nPasswordPredefinida=çã€\n");
    EXPECT_EQ(PasswordPredefinida(ambiente.Ferramenta()), "\xE7\xE3\x80");
}

// No built-in secret: without the value the login fails with the server's own
// message.
TEST(DefinicoesFerramenta, SemFicheiroOuSemValorFicaVazio)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroFerramenta(), "[Ligacao]\n");
    EXPECT_EQ(PasswordPredefinida(ambiente.Ferramenta()), "");
    EXPECT_EQ(EmailSuporte(ambiente.Ferramenta()), "");
    const auto inexistente = DefinicoesFerramenta::DoFicheiro(ambiente.FicheiroFerramenta() + ".inexistente");
    EXPECT_EQ(PasswordPredefinida(inexistente), "");
    EXPECT_EQ(EmailSuporte(inexistente), "");
}

TEST(DefinicoesFerramenta, TempoLimiteDaLigacaoEmSegundos)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroFerramenta(), "[Ligacao]\n");
    EXPECT_EQ(TempoLimiteLigacao(ambiente.Ferramenta()), 15);
    for (const auto& [texto, segundos] : {std::pair{"1", 1}, std::pair{"30", 30}, std::pair{"3600", 3600}}) {
        Escrever(ambiente.FicheiroFerramenta(), QByteArray("[Ligacao]\nTempoLimite=") + texto + "\n");
        EXPECT_EQ(TempoLimiteLigacao(ambiente.Ferramenta()), segundos) << texto;
    }
    for (const char* texto : {"0", "-5", "3601", "15s", "dez", "1.5"}) {
        Escrever(ambiente.FicheiroFerramenta(), QByteArray("[Ligacao]\nTempoLimite=") + texto + "\n");
        EXPECT_TRUE(
            MensagemDe([&ambiente] { TempoLimiteLigacao(ambiente.Ferramenta()); }).contains(QString::fromLatin1(texto)))
            << texto;
    }
}

TEST(DefinicoesFerramenta, FicheiroInvalidoNomeiaALinha)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroFerramenta(), "[Ligacao]\nPasswordPredefinida=x\nsem igual\n");
    EXPECT_EQ(
        MensagemDe([&ambiente] { PasswordPredefinida(ambiente.Ferramenta()); }),
        QString("Erro ao ler as definições [%1]: formato inválido na linha 3.").arg(ambiente.FicheiroFerramenta()));
}

TEST(DefinicoesFerramenta, FicheiroRecusadoNaoCaiParaOutro)
{
    AmbienteDefinicoes ambiente;
    Escrever(ambiente.FicheiroFerramenta(), "[Ligacao]\nPasswordPredefinida=x\n", true);
    const QByteArray mensagem = CorrerSemPrivilegios({ambiente.FicheiroFerramenta()}, [&ambiente] {
        return MensagemDe([&ambiente] { PasswordPredefinida(ambiente.Ferramenta()); }).toUtf8();
    });
    EXPECT_EQ(QString::fromUtf8(mensagem),
              QString("Erro ao ler as definições [%1]: Acesso negado.").arg(ambiente.FicheiroFerramenta()));
}

class DefinicoesQueNaoSaoFicheiro : public testing::TestWithParam<CasoNaoFicheiro> {};

TEST_P(DefinicoesQueNaoSaoFicheiro, RecusadoComOCaminho)
{
    AmbienteDefinicoes ambiente;
    QFile::remove(ambiente.FicheiroFerramenta());
    CriarNaoFicheiro(ambiente.FicheiroFerramenta(), GetParam().tipo);
    EXPECT_EQ(MensagemDe([&ambiente] { PasswordPredefinida(ambiente.Ferramenta()); }),
              QString("Erro ao ler as definições [%1]: %2.").arg(ambiente.FicheiroFerramenta(), GetParam().motivo));
}

INSTANTIATE_TEST_SUITE_P(Casos, DefinicoesQueNaoSaoFicheiro, testing::ValuesIn(kNaoFicheiros),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(DefinicoesFerramenta, LigacaoParaOFicheiroELida)
{
    AmbienteDefinicoes ambiente;
    const QString alvo = ambiente.PastaMaquina() + "/partilhado.ini";
    Escrever(alvo, "[Suporte]\nEmail=ligado@exemplo.pt\n");
    QFile::remove(ambiente.FicheiroFerramenta());
    CriarLigacao(ambiente.FicheiroFerramenta(), alvo);
    EXPECT_EQ(EmailSuporte(ambiente.Ferramenta()), "ligado@exemplo.pt");
}

TEST(DefinicoesFerramenta, ProcuraAoLadoDoProgramaEDepoisNaPastaDaMaquina)
{
    AmbienteDefinicoes ambiente;
    const QString naMaquina = ambiente.PastaMaquina() + "/NTQ/atualizar-irs.ini";
    EXPECT_EQ(DefinicoesFerramenta::DaInstalacao().Locais(), QStringList{naMaquina});

    Escrever(naMaquina, "[Suporte]\nEmail=maquina@exemplo.pt\n");
    EXPECT_EQ(EmailSuporte(DefinicoesFerramenta::DaInstalacao()), "maquina@exemplo.pt");

    int argc = 1;
    char nome[] = "/opt/ferramenta/atualizar-irs";
    char* argv[] = {nome, nullptr};
    const QCoreApplication aplicacao(argc, argv);
    EXPECT_EQ(DefinicoesFerramenta::DaInstalacao().Locais(),
              QStringList({QCoreApplication::applicationDirPath() + "/atualizar-irs.ini", naMaquina}));
}

} // namespace
