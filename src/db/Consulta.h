#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>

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

    // Open again closes first. A failed open leaves the query closed.
    void Abrir();
    // For a statement of at most one row (the server refuses a second one):
    // the row comes back with the execution, in the same call.
    void AbrirLinhaUnica();
    // For a statement of one row of one integer column (a count): executed
    // at once, without a statement to prepare or free, the value coming
    // back with the execution; a round trip in all.
    void AbrirValorInteiro();
    // What a column of a statement executed at once is read as; the server
    // converts the statement's own types to these.
    enum class Tipo { Texto, TextoCurto, Inteiro };
    // As AbrirValorInteiro, for a row of the given columns, a text of at
    // most kMaximoTextoImediato bytes (a short one, kMaximoTextoCurto):
    // a longer one fails the execution. A short text keeps the row's
    // message small, where a second long one would double it.
    void AbrirLinhaImediata(std::initializer_list<Tipo> colunas);
    static constexpr short kMaximoTextoImediato = 32765;
    static constexpr short kMaximoTextoCurto = 255;
    bool Aberta() const;
    // Whether the query stands on a row: false for an empty result, after
    // the last row, and for a statement without a result set.
    bool TemLinha() const;
    // Moves to the next row; false at the end.
    bool Proxima();
    int Colunas() const;

    // Column by 0-based position of the current row. NULL, and every column
    // when there is no row, reads as empty text and as 0. Numbers read as
    // their text with a decimal point; CHAR keeps its padding; dates as
    // yyyy-mm-dd, times as hh:mm:ss.ffff.
    QString Texto(int coluna) const;
    // As Texto, but nothing for NULL (and for every column when there is no
    // row), where NULL and '' are different values.
    std::optional<QString> TextoOuNulo(int coluna) const;
    qint64 Inteiro(int coluna) const; // integer types only
    // A text column's bytes as the server sent them (Windows-1252).
    QByteArray Bytes(int coluna) const;

    void Fechar(); // closed: nothing; always ends closed

private:
    struct Estado;
    std::unique_ptr<Estado> Preparar();
    Ligacao& ligacao_;
    Transacao& transacao_;
    QString sql_;
    std::unique_ptr<Estado> estado_;
};

// Closes the query when the scope ends, however reading it ended. A close
// that fails then is dropped: the read's own result or error is what counts,
// and a destructor must not raise.
class FecharAoSair {
public:
    explicit FecharAoSair(Consulta& consulta) : consulta_(consulta) {}
    ~FecharAoSair();
    FecharAoSair(const FecharAoSair&) = delete;
    FecharAoSair& operator=(const FecharAoSair&) = delete;

private:
    Consulta& consulta_;
};
