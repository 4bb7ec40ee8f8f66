#pragma once

#include "BasePayroll.h"
#include "db/ErroBD.h"
#include "db/Consulta.h"
#include "db/Ligacao.h"
#include "db/Transacao.h"

#include <functional>
#include <gtest/gtest.h>

// The attachments to the database other than the asking one (and the
// engine's own).
inline qint64 OutrasLigacoes(const BasePayroll& base)
{
    return base.Inteiro(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                       "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
}

inline qint64 IdLigacao(Ligacao& ligacao)
{
    Consulta consulta(ligacao, ligacao.TransacaoPadrao());
    consulta.DefinirSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    consulta.Abrir();
    return consulta.Inteiro(0);
}

inline void EsperarErroBD(const std::function<void()>& accao, const QString& parte = QString())
{
    try {
        accao();
        ADD_FAILURE() << "no ErroBD was raised";
    } catch (const ErroBD& erro) {
        EXPECT_FALSE(erro.mensagem().isEmpty());
        if (!parte.isEmpty()) {
            EXPECT_TRUE(erro.mensagem().contains(parte)) << erro.mensagem().toStdString();
        }
    }
}
