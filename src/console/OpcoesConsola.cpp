#include "console/OpcoesConsola.h"

#include <algorithm>
#include <utility>

namespace {

// "--opcao valor" or "--opcao=valor"; false when the value is missing.
bool LerValor(const QStringList& argumentos, qsizetype& i, const QString& opcao, QString& valor)
{
    const QString& argumento = argumentos[i];
    if (argumento.size() > opcao.size() && argumento.startsWith(opcao + u'=')) {
        valor = argumento.mid(opcao.size() + 1);
        return !valor.isEmpty();
    }
    if (i + 1 >= argumentos.size())
        return false;
    valor = argumentos[++i];
    return !valor.isEmpty();
}

bool EOpcao(const QString& argumento, const QString& opcao)
{
    return argumento == opcao || argumento.startsWith(opcao + u'=');
}

// The options without a value.
bool* Marca(OpcoesConsola& opcoes, const QString& argumento)
{
    if (argumento == QStringLiteral("--todas"))
        return &opcoes.todas;
    if (argumento == QStringLiteral("--verificar"))
        return &opcoes.verificar;
    if (argumento == QStringLiteral("--sobrepor"))
        return &opcoes.sobrepor;
    if (argumento == QStringLiteral("--sim"))
        return &opcoes.sim;
    return nullptr;
}

} // namespace

std::optional<int> LerParalelo(const QString& texto)
{
    bool numero = false;
    const int valor = texto.toInt(&numero);
    // Digits alone: toInt takes signs and spaces too.
    const bool algarismos = !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!numero || !algarismos || valor < 1 || valor > kParaleloMaximo)
        return std::nullopt;
    return valor;
}

std::variant<OpcoesConsola, PedidoAjuda, PedidoVersao, UsoInvalido> LerOpcoes(const QStringList& argumentos)
{
    OpcoesConsola opcoes;
    bool comBase = false;
    bool comRelatorio = false;
    bool comRepetir = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // What Windows administrators type for help, too.
        if (a == QStringLiteral("--ajuda") || a == QStringLiteral("-h") || a == QStringLiteral("/?")) {
            return PedidoAjuda{};
        } else if (a == QStringLiteral("--versao")) {
            return PedidoVersao{};
        } else if (bool* marca = Marca(opcoes, a)) {
            if (*marca)
                return UsoInvalido{QStringLiteral("A opção %1 foi indicada mais de uma vez.").arg(a)};
            *marca = true;
        } else if (EOpcao(a, QStringLiteral("--base")) || EOpcao(a, QStringLiteral("--relatorio"))) {
            const bool base = EOpcao(a, QStringLiteral("--base"));
            const QString nome = base ? QStringLiteral("--base") : QStringLiteral("--relatorio");
            bool& indicada = base ? comBase : comRelatorio;
            if (indicada)
                return UsoInvalido{QStringLiteral("A opção %1 foi indicada mais de uma vez.").arg(nome)};
            indicada = true;
            if (!LerValor(argumentos, i, nome, base ? opcoes.base : opcoes.relatorio))
                return UsoInvalido{QStringLiteral("A opção %1 precisa de um valor.").arg(nome)};
            // Standard output holds the log's lines alone.
            if (!base && opcoes.relatorio == QStringLiteral("-"))
                return UsoInvalido{QStringLiteral("O relatório não pode ir para a saída padrão: indique um ficheiro.")};
        } else if (EOpcao(a, QStringLiteral("--repetir"))) {
            if (std::exchange(comRepetir, true))
                return UsoInvalido{QStringLiteral("A opção --repetir foi indicada mais de uma vez.")};
            if (!LerValor(argumentos, i, QStringLiteral("--repetir"), opcoes.repetir))
                return UsoInvalido{QStringLiteral("A opção --repetir precisa de um valor.")};
        } else if (EOpcao(a, QStringLiteral("--paralelo"))) {
            if (opcoes.paralelo)
                return UsoInvalido{QStringLiteral("A opção --paralelo foi indicada mais de uma vez.")};
            QString valor;
            opcoes.paralelo = LerValor(argumentos, i, QStringLiteral("--paralelo"), valor) ? LerParalelo(valor) : std::nullopt;
            if (!opcoes.paralelo)
                return UsoInvalido{QString::fromUtf8("A opção --paralelo precisa de um número de 1 a %1.").arg(kParaleloMaximo)};
        } else if (EOpcao(a, QStringLiteral("--copia-seguranca"))) {
            if (!opcoes.copiaSeguranca.isEmpty())
                return UsoInvalido{QStringLiteral("A opção --copia-seguranca foi indicada mais de uma vez.")};
            if (!LerValor(argumentos, i, QStringLiteral("--copia-seguranca"), opcoes.copiaSeguranca))
                return UsoInvalido{QStringLiteral("A opção --copia-seguranca precisa de um valor.")};
        } else if (a.startsWith(u'-')) {
            return UsoInvalido{QStringLiteral("Opção desconhecida: %1").arg(a)};
        } else {
            return UsoInvalido{QStringLiteral("Argumento inesperado: %1").arg(a)};
        }
    }
    if (comRepetir && (opcoes.todas || comBase))
        return UsoInvalido{
            QStringLiteral("A opção --repetir escolhe as bases de dados: não a junte a --todas nem a --base.")};
    if (opcoes.todas && comBase)
        return UsoInvalido{QStringLiteral("Indique --todas ou --base, não as duas.")};
    if (!opcoes.todas && !comBase && !comRepetir)
        return UsoInvalido{QStringLiteral("Indique --todas, --base <caminho> ou --repetir <relatório>.")};
    if (opcoes.sim && !opcoes.sobrepor)
        return UsoInvalido{QStringLiteral("A opção --sim só confirma --sobrepor.")};
    return opcoes;
}

QString TextoUso()
{
    return QStringLiteral("Utilização: atualizar-irs-consola (--todas | --base <caminho> | --repetir <relatório>)\n"
                          "                                  [--verificar] [--sobrepor [--sim]]\n"
                          "                                  [--relatorio <ficheiro>] [--paralelo <n>]\n"
                          "                                  [--copia-seguranca <pasta>]\n"
                          "       atualizar-irs-consola --versao | --ajuda\n"
                          "\n"
                          "Instala a tabela de IRS nas bases de dados listadas nas definições do Tarvo,\n"
                          "como o botão \"Aplicar\" da janela, sem perguntas: o registo sai na saída\n"
                          "padrão, linha a linha; as mensagens que a janela mostraria numa caixa saem\n"
                          "na saída de erro, precedidas de ERRO:, AVISO: ou INFORMAÇÃO:.\n"
                          "\n"
                          "  --todas                 todas as bases de dados listadas\n"
                          "  --base <caminho>        só a base de dados listada com este caminho, exatamente\n"
                          "  --repetir <relatório>   só as bases de dados que, no relatório em JSON de uma\n"
                          "                          execução anterior, não ficaram com a tabela completa\n"
                          "                          (falhou, não tentada, interrompida, desconhecido),\n"
                          "                          com as definições de hoje\n"
                          "  --verificar             verifica cada base de dados sem escrever nada nela\n"
                          "  --sobrepor              remove a tabela de IRS que já exista e instala-a de novo;\n"
                          "                          pergunta antes, num terminal\n"
                          "  --sim                   confirma --sobrepor sem perguntar (obrigatória sem terminal)\n"
                          "  --relatorio <ficheiro>  escreve um relatório em JSON neste ficheiro; numa página\n"
                          "                          para ler e imprimir quando o nome acaba em .html\n"
                          "  --paralelo <n>          atualiza até n bases de dados ao mesmo tempo (1 a 64;\n"
                          "                          por omissão o Paralelo da secção [Consola] do\n"
                          "                          atualizar-irs.ini, senão 1); o registo de cada uma\n"
                          "                          sai inteiro, pela ordem da lista\n"
                          "  --copia-seguranca <pasta>\n"
                          "                          antes de escrever em cada base de dados, guarda uma\n"
                          "                          cópia de segurança dela (gbak) num ficheiro novo\n"
                          "                          desta pasta; sem a cópia nada é escrito nessa base\n"
                          "                          (por omissão o CopiaSeguranca da secção [Execucao]\n"
                          "                          do atualizar-irs.ini, senão nenhuma)\n"
                          "  --versao                mostra a versão, a revisão e a biblioteca cliente\n"
                          "  --ajuda, -h, /?         mostra este texto\n"
                          "\n"
                          "Estado de saída:\n"
                          "  0  todas as bases de dados ficaram com a tabela de IRS completa, agora ou\n"
                          "     já antes (com --verificar: ficariam)\n"
                          "  1  umas ficaram completas e outras falharam\n"
                          "  2  nenhuma ficou completa, nenhuma base de dados a atualizar, utilização\n"
                          "     inválida, definições ilegíveis, um relatório que não pode ser criado\n"
                          "     ou a sobreposição não confirmada\n"
                          "  3  a execução foi interrompida por um sinal\n"
                          "  4  o relatório não pôde ser escrito no fim; o registo diz o que foi feito\n"
                          "  5  parte do registo perdeu-se (saída padrão ou de erro fechada ou cheia);\n"
                          "     o relatório diz o que foi feito\n");
}
