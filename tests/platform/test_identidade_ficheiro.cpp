// One file, one identity, by every name it has; two files, two.
#include "platform/IdentidadeFicheiro.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

namespace {

std::string Utf8(const QString& caminho)
{
    return caminho.toStdString();
}

TEST(IdentidadeFicheiro, AMesmaPorTodosOsNomesOutraParaUmaCopia)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // An accent in the name: the path goes to the system as UTF-8.
    const QString original = pasta.filePath(QString::fromUtf8("folha-março.fdb"));
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const QString copia = pasta.filePath(QStringLiteral("copia.fdb"));
    ASSERT_TRUE(QFile::copy(original, copia));
    const QString fisica = pasta.filePath(QStringLiteral("fisica.fdb"));
    std::filesystem::create_hard_link(std::filesystem::u8path(Utf8(original)), std::filesystem::u8path(Utf8(fisica)));

    const auto identidade = IdentidadeFicheiro(Utf8(original));
    ASSERT_TRUE(identidade.has_value());
    QStringList nomes{pasta.path() + QString::fromUtf8("/./folha-março.fdb"), fisica};
#ifndef _WIN32
    const QString simbolica = pasta.filePath(QStringLiteral("simbolica.fdb"));
    std::filesystem::create_symlink("fisica.fdb", std::filesystem::u8path(Utf8(simbolica)));
    nomes << pasta.path() + QString::fromUtf8("//folha-março.fdb") << simbolica;
#endif
    for (const QString& nome : nomes)
        EXPECT_EQ(IdentidadeFicheiro(Utf8(nome)), identidade) << Utf8(nome);
    const auto daCopia = IdentidadeFicheiro(Utf8(copia));
    ASSERT_TRUE(daCopia.has_value());
    EXPECT_NE(*daCopia, *identidade);
    EXPECT_FALSE(IdentidadeFicheiro(Utf8(pasta.filePath(QStringLiteral("nao-existe.fdb")))).has_value());
}

} // namespace
