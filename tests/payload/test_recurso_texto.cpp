/*
 * Checks that CarregarRecursoTexto returns a resource byte for byte as its source file holds it,
 * whatever the case of the name, and throws an Erro quoting a name it does not know.
 */
#include "shell/Erro.h"
#include "ImprimirQString.h"
#include "payload/Payload.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(RecursoTexto, EncontradoPeloNomeEmMaiusculasOuMinusculas)
{
    QFile ficheiro(QStringLiteral(SCRIPT_SQL_FICHEIRO));
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    const QByteArray esperado = ficheiro.readAll();
    // An empty file would let an empty result pass as a match.
    ASSERT_FALSE(esperado.isEmpty());

    for (const char* nome : {"script_sql", "SCRIPT_SQL", "Script_Sql"})
        EXPECT_EQ(CarregarRecursoTexto(QString::fromLatin1(nome)), esperado) << nome;
}

TEST(RecursoTexto, NomeDesconhecidoFalhaENomeado)
{
    // Near misses must fail too: one letter short, an added extension, a type prefix, and the
    // empty name, which the message shows as "".
    for (const char* nome : {"script_sq", "script_sql.txt", "TEXT/SCRIPT_SQL", ""}) {
        try {
            CarregarRecursoTexto(QString::fromLatin1(nome));
            ADD_FAILURE() << "no error for \"" << nome << "\"";
        } catch (const Erro& erro) {
            EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("\"%1\"").arg(QLatin1String(nome))))
                << erro.mensagem().toStdString();
        }
    }
}
