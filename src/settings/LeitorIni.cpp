#include "settings/LeitorIni.h"

#include "settings/FormatoInvalido.h"
#include "settings/TextoFicheiro.h"
#include "shell/Segredo.h"

QHash<QString, QString> LerIni(const QByteArray& bytes)
{
    // Notepad's "ANSI" is Windows-1252, and an ini file says nothing of it.
    QString texto = TextoDeFicheiro(bytes, true);
    const ApagarAoSair apagarTexto(texto);
    QHash<QString, QString> valores;
    QString seccao;
    int numero = 0;
    for (const QStringView linhaOriginal : DividirLinhas(texto)) {
        ++numero;
        const QStringView linha = linhaOriginal.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[')) {
            if (!linha.endsWith(u']'))
                throw FormatoInvalido(numero);
            seccao = linha.sliced(1, linha.size() - 2).trimmed().toString();
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0)
            throw FormatoInvalido(numero);
        QStringView valor = linha.sliced(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
            valor = valor.sliced(1, valor.size() - 2);
        const QString nome = linha.first(igual).trimmed().toString();
        valores.insert((seccao + u'/' + nome).toCaseFolded(), valor.toString());
    }
    return valores;
}
