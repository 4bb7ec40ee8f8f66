#include "update/LoteInstrucoes.h"

#include "shell/Interrupcao.h"
#include "db/Transacao.h"

#include <QRegularExpression>
#include <utility>

namespace {

// The old API and 2.x servers take at most 64 KB of statement text and
// 64 KB of compiled BLR per statement; the script's inserts compile to about
// three times their text, so a block's text stays under a quarter of that.
constexpr qsizetype kMaximoTextoBloco = 16 * 1024;
// A block has at most 255 contexts (2.x; 256 from 3.0) and every statement
// takes one or more.
constexpr qsizetype kMaximoInstrucoesBloco = 128;

const QString kAbertura = QStringLiteral("EXECUTE BLOCK AS\r\nBEGIN\r\n");
const QString kFecho = QStringLiteral("END");
// The terminator on a line of its own: a statement's last line may be a
// "--" comment.
const QString kSeparador = QStringLiteral("\r\n;\r\n");

qsizetype TamanhoNoBloco(const QString& instrucao)
{
    return instrucao.size() + kSeparador.size();
}

QString Bloco(const QStringList& instrucoes)
{
    QString bloco = kAbertura;
    for (const QString& instrucao : instrucoes)
        bloco += instrucao + kSeparador;
    return bloco + kFecho;
}

} // namespace

bool LoteInstrucoes::Agrupavel(const QString& instrucao)
{
    // Past the comments and blanks in front, the statement's first word.
    static const QRegularExpression dml(
        QStringLiteral("\\A(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*(?:INSERT|UPDATE|DELETE)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return dml.match(instrucao).hasMatch();
}

void LoteInstrucoes::Acrescentar(const QString& instrucao)
{
    if (pendentes_.isEmpty())
        transacao_.IniciarSeInativa();
    pendentes_.append(instrucao);
}

void LoteInstrucoes::Executar()
{
    const QStringList instrucoes = std::exchange(pendentes_, {});
    for (const BlocoExecucao& bloco : BlocosDeExecucao(instrucoes)) {
        try {
            transacao_.ExecutarImediato(bloco.texto);
            executou_ = true;
        } catch (const std::exception&) {
            // Cancelled for the end of the program: nothing more runs.
            if (bloco.quantas == 1 || InterrupcaoPedida(paragem_))
                throw;
            ExecutarUmAUm(instrucoes.mid(bloco.primeira, bloco.quantas));
        }
    }
}

void LoteInstrucoes::ExecutarUmAUm()
{
    ExecutarUmAUm(std::exchange(pendentes_, {}));
}

void LoteInstrucoes::ExecutarUmAUm(QStringList instrucoes)
{
    for (const QString& instrucao : instrucoes) {
        transacao_.ExecutarImediato(instrucao);
        executou_ = true;
    }
}

std::vector<BlocoExecucao> BlocosDeExecucao(const QStringList& instrucoes)
{
    std::vector<BlocoExecucao> blocos;
    qsizetype primeira = 0;
    while (primeira < instrucoes.size()) {
        qsizetype fim = primeira + 1;
        qsizetype tamanho = kAbertura.size() + kFecho.size() + TamanhoNoBloco(instrucoes[primeira]);
        while (fim < instrucoes.size() && fim - primeira < kMaximoInstrucoesBloco
               && tamanho + TamanhoNoBloco(instrucoes[fim]) <= kMaximoTextoBloco)
            tamanho += TamanhoNoBloco(instrucoes[fim++]);
        const qsizetype quantas = fim - primeira;
        blocos.push_back({quantas == 1 ? instrucoes[primeira] : Bloco(instrucoes.mid(primeira, quantas)), primeira,
                          quantas});
        primeira = fim;
    }
    return blocos;
}
