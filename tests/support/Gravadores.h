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

    void MostrarErro(const QString& m) override { Gravar('E', m, 0); }
    void MostrarInformacao(const QString& m) override { Gravar('I', m, 0); }
    int MostrarAviso(const QString& m, BotoesDialogo b) override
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

// Both recorders, and the destination they make for a run.
struct Gravadores {
    Gravadores() { caixas.log = &linhas; }
    Gravadores(const Gravadores&) = delete;
    Gravadores& operator=(const Gravadores&) = delete;

    GravadorLinhas linhas;
    GravadorCaixas caixas;
    DestinoLog destino{linhas, caixas};
};
