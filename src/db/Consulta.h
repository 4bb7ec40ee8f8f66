#pragma once

#include <QString>
#include <memory>

class Ligacao;
class Transacao;

// qryGeral: one statement at a time. Open prepares, executes and stands on
// the first row, in its transaction (started when inactive).
class Consulta {
public:
    Consulta(Ligacao& ligacao, Transacao& transacao);
    ~Consulta(); // closes
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    void DefinirSQL(const QString& sql);
    const QString& SQL() const { return sql_; }

    void Abrir();
    bool Aberta() const;
    // Column by 0-based position of the current row; NULL reads as empty.
    QString Texto(int coluna) const;
    qint64 Inteiro(int coluna) const;
    void Fechar(); // closed: nothing

private:
    struct Estado;
    Ligacao& ligacao_;
    Transacao& transacao_;
    QString sql_;
    std::unique_ptr<Estado> estado_;
};

// "SELECT FIRST 1 NM_EMPRESA_EMP FROM U_EMPRESA"; no row gives empty text.
QString ObterEntidade(Consulta& qryGeral);

// Closes the connection when it is open to another path, then opens it to
// the given one when it is not open.
void LigarBaseDados(Ligacao& ligacao, const QString& path);
