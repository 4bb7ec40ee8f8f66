#pragma once

#include "shell/Caixas.h"
#include "shell/RunLog.h"

#include <QString>
#include <QStringList>
#include <vector>

// Records the run log's lines.
class GravadorLinhas : public LinhasDeLog {
public:
    void Adicionar(const QString& linha) override { linhas.append(linha); }
    void Limpar() override { linhas.clear(); }
    QStringList linhas;
};

// Records every box asked for; the warning answers with `resposta`.
class GravadorCaixas : public Caixas {
public:
    struct Caixa {
        char tipo; // 'E' error, 'I' information, 'A' warning
        QString mensagem;
        std::uint16_t botoes;
        int linhasNoLogAoMostrar;
    };

    void Erro(const QString& m) override { Gravar('E', m, 0); }
    void Informacao(const QString& m) override { Gravar('I', m, 0); }
    int Aviso(const QString& m, BotoesDialogo b) override
    {
        Gravar('A', m, b.Bits());
        return resposta;
    }

    std::vector<Caixa> caixas;
    int resposta = mrOk;
    const GravadorLinhas* log = nullptr;

private:
    void Gravar(char tipo, const QString& m, std::uint16_t botoes)
    {
        caixas.push_back({tipo, m, botoes, log ? static_cast<int>(log->linhas.size()) : -1});
    }
};

// Installs both recorders for the life of a test.
class GravadoresInstalados {
public:
    GravadoresInstalados()
    {
        caixas.log = &linhas;
        anteriorLog_ = LinhasLog;
        LinhasLog = &linhas;
        anteriorCaixas_ = DefinirCaixas(&caixas);
    }
    ~GravadoresInstalados()
    {
        LinhasLog = anteriorLog_;
        DefinirCaixas(anteriorCaixas_);
    }
    GravadoresInstalados(const GravadoresInstalados&) = delete;
    GravadoresInstalados& operator=(const GravadoresInstalados&) = delete;

    GravadorLinhas linhas;
    GravadorCaixas caixas;
    // Both, for a run that is handed them.
    DestinoLog destino{linhas, caixas};

private:
    LinhasDeLog* anteriorLog_;
    Caixas* anteriorCaixas_;
};
