#include "db/Consulta.h"

#include "db/ClienteFirebird.h"
#include "db/EstadoCliente.h"
#include "db/Ligacao.h"
#include "db/Transacao.h"
#include "db/ValorColuna.h"
#include "shell/Windows1252.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr ISC_STATUS kFimDosDados = 100;
// A singleton's execution that found no row fails with this error.
bool SemLinha(const EstadoCliente& estado)
{
    return estado.Falhou() && estado.vetor[1] == isc_stream_eof;
}

// ISO8859_1's number at the server: the connection's character set.
constexpr short kConjuntoCaracteresLigacao = 21;

// Columns described by the prepare itself; a wider result needs a describe.
constexpr short kColunasNaPreparacao = 8;

} // namespace

// One prepared statement and the buffers of its result columns.
struct Consulta::Estado {
    Ligacao& ligacao;
    ClienteFirebird& cliente;
    quint64 geracao;
    isc_stmt_handle handle = 0;
    std::vector<char> memoriaDescritor;
    std::vector<std::vector<char>> dados;
    std::vector<short> indicadores;
    bool temLinha = false;
    bool semCursor = false; // the row came with the execution: it is the only one

    explicit Estado(Ligacao& l) : ligacao(l), cliente(l.Cliente()), geracao(l.Geracao()) {}
    Estado(const Estado&) = delete;
    Estado& operator=(const Estado&) = delete;

    // Raises a call's failure, worded as the attachment sent its file name.
    void Verificar(const EstadoCliente& estado) const { estado.Verificar(cliente, ligacao.NomeFicheiroUtf8()); }

    ~Estado()
    {
        try {
            Libertar();
        } catch (...) {
            // Nothing to tell anyone at this point.
        }
    }

    XSQLDA* Descritor() { return reinterpret_cast<XSQLDA*>(memoriaDescritor.data()); }
    const XSQLDA* Descritor() const { return reinterpret_cast<const XSQLDA*>(memoriaDescritor.data()); }

    void ReservarDescritor(short colunas)
    {
        memoriaDescritor.assign(XSQLDA_LENGTH(static_cast<std::size_t>(colunas)), 0);
        Descritor()->version = SQLDA_VERSION1;
        Descritor()->sqln = colunas;
    }

    void Descrever(short colunas)
    {
        ReservarDescritor(colunas);
        EstadoCliente estado;
        {
            const AnexoBaseDados::EmChamada chamada(ligacao);
            cliente.isc_dsql_describe(estado.vetor, &handle, SQLDA_VERSION1, Descritor());
        }
        Verificar(estado);
    }

    void PrepararColunas()
    {
        XSQLDA* descritor = Descritor();
        // The client's counts and lengths are signed shorts, never negative.
        const auto colunas = static_cast<std::size_t>(descritor->sqld);
        dados.resize(colunas);
        indicadores.assign(colunas, 0);
        for (std::size_t i = 0; i < colunas; ++i) {
            XSQLVAR& coluna = descritor->sqlvar[i];
            const bool variavel = (coluna.sqltype & ~1) == SQL_VARYING;
            // A CHAR(0) ('' as a column) still needs a buffer to point to.
            dados[i].assign(std::max<std::size_t>(1, static_cast<std::size_t>(coluna.sqllen)
                                                         + (variavel ? sizeof(unsigned short) : 0)),
                            0);
            coluna.sqldata = dados[i].data();
            coluna.sqlind = &indicadores[i];
            coluna.sqltype |= 1; // always tell NULL apart
        }
    }

    bool Buscar()
    {
        EstadoCliente estado;
        ISC_STATUS resultado = 0;
        {
            const AnexoBaseDados::EmChamada chamada(ligacao);
            resultado = cliente.isc_dsql_fetch(estado.vetor, &handle, SQLDA_VERSION1, Descritor());
        }
        if (resultado == kFimDosDados) {
            temLinha = false;
            return false;
        }
        Verificar(estado);
        temLinha = true;
        return true;
    }

    // A statement of an earlier attachment went with it; only one of this
    // attachment is the client's to free.
    void Libertar()
    {
        const isc_stmt_handle h = std::exchange(handle, isc_stmt_handle{});
        temLinha = false;
        if (h == 0 || !ligacao.Aberta() || ligacao.Geracao() != geracao)
            return;
        isc_stmt_handle aLibertar = h;
        EstadoCliente estado;
        {
            const AnexoBaseDados::EmChamada chamada(ligacao);
            cliente.isc_dsql_free_statement(estado.vetor, &aLibertar, DSQL_drop);
        }
        Verificar(estado);
    }

    const XSQLVAR& Coluna(int indice) const
    {
        const XSQLDA* descritor = Descritor();
        if (indice < 0 || indice >= descritor->sqld)
            throw Erro(QStringLiteral("A consulta não tem a coluna %1.").arg(indice));
        return descritor->sqlvar[indice];
    }
};

Consulta::Consulta(Ligacao& ligacao, Transacao& transacao) : ligacao_(ligacao), transacao_(transacao) {}

Consulta::~Consulta()
{
    try {
        Fechar();
    } catch (...) {
        // Nothing to tell anyone at this point.
    }
}

void Consulta::DefinirSQL(const QString& sql)
{
    Fechar();
    sql_ = sql;
}

std::unique_ptr<Consulta::Estado> Consulta::Preparar()
{
    Fechar();
    ligacao_.ExigirAberta();
    transacao_.IniciarSeInativa();

    auto estado = std::make_unique<Estado>(ligacao_);
    ClienteFirebird& cliente = estado->cliente;
    EstadoCliente resultado;
    {
        const AnexoBaseDados::EmChamada chamada(ligacao_);
        cliente.isc_dsql_allocate_statement(resultado.vetor, ligacao_.Handle(), &estado->handle);
    }
    estado->Verificar(resultado);

    // The prepare returns the result's description with it.
    const QByteArray texto = ParaWindows1252(sql_);
    estado->ReservarDescritor(kColunasNaPreparacao);
    {
        const AnexoBaseDados::EmChamada chamada(ligacao_);
        cliente.isc_dsql_prepare(resultado.vetor, transacao_.Handle(), &estado->handle, 0, texto.constData(),
                                 Ligacao::kDialecto, estado->Descritor());
    }
    estado->Verificar(resultado);
    if (estado->Descritor()->sqld > kColunasNaPreparacao)
        estado->Descrever(estado->Descritor()->sqld);
    estado->PrepararColunas();
    return estado;
}

void Consulta::Abrir()
{
    auto estado = Preparar();
    ClienteFirebird& cliente = estado->cliente;
    EstadoCliente resultado;
    {
        const AnexoBaseDados::EmChamada chamada(ligacao_);
        cliente.isc_dsql_execute(resultado.vetor, transacao_.Handle(), &estado->handle, SQLDA_VERSION1, nullptr);
    }
    estado->Verificar(resultado);
    if (estado->Descritor()->sqld > 0)
        estado->Buscar();
    estado_ = std::move(estado);
}

void Consulta::AbrirLinhaUnica()
{
    auto estado = Preparar();
    ClienteFirebird& cliente = estado->cliente;
    const XSQLDA* saida = estado->Descritor()->sqld > 0 ? estado->Descritor() : nullptr;
    EstadoCliente resultado;
    {
        const AnexoBaseDados::EmChamada chamada(ligacao_);
        cliente.isc_dsql_execute2(resultado.vetor, transacao_.Handle(), &estado->handle, SQLDA_VERSION1, nullptr,
                                  saida);
    }
    const bool semLinha = SemLinha(resultado);
    if (!semLinha)
        estado->Verificar(resultado);
    estado->temLinha = saida != nullptr && !semLinha;
    estado->semCursor = true;
    estado_ = std::move(estado);
}

void Consulta::AbrirValorInteiro()
{
    AbrirLinhaImediata({Tipo::Inteiro});
}

void Consulta::AbrirLinhaImediata(std::initializer_list<Tipo> colunas)
{
    Fechar();
    ligacao_.ExigirAberta();
    transacao_.IniciarSeInativa();

    auto estado = std::make_unique<Estado>(ligacao_);
    const auto quantas = static_cast<short>(colunas.size());
    estado->ReservarDescritor(quantas);
    XSQLVAR* coluna = estado->Descritor()->sqlvar;
    for (const Tipo tipo : colunas) {
        if (tipo == Tipo::Inteiro) {
            coluna->sqltype = SQL_INT64;
            coluna->sqllen = sizeof(ISC_INT64);
        } else {
            coluna->sqltype = SQL_VARYING;
            coluna->sqllen = tipo == Tipo::TextoCurto ? kMaximoTextoCurto : kMaximoTextoImediato;
            // The connection's character set, as a prepared statement
            // describes its text columns: the same bytes come back.
            coluna->sqlsubtype = kConjuntoCaracteresLigacao;
        }
        ++coluna;
    }
    estado->Descritor()->sqld = quantas;
    estado->PrepararColunas();

    ClienteFirebird& cliente = estado->cliente;
    const QByteArray texto = ParaWindows1252(sql_);
    EstadoCliente resultado;
    {
        const AnexoBaseDados::EmChamada chamada(ligacao_);
        cliente.isc_dsql_exec_immed2(resultado.vetor, ligacao_.Handle(), transacao_.Handle(), 0, texto.constData(),
                                     Ligacao::kDialecto, nullptr, estado->Descritor());
    }
    const bool semLinha = SemLinha(resultado);
    if (!semLinha)
        estado->Verificar(resultado);
    estado->temLinha = !semLinha;
    estado->semCursor = true;
    estado_ = std::move(estado);
}

bool Consulta::Aberta() const
{
    return estado_ != nullptr;
}

bool Consulta::TemLinha() const
{
    return estado_ && estado_->temLinha;
}

bool Consulta::Proxima()
{
    if (!estado_)
        throw Erro(QStringLiteral("A consulta não está aberta."));
    if (!estado_->temLinha)
        return false;
    if (estado_->semCursor) {
        estado_->temLinha = false;
        return false;
    }
    return estado_->Buscar();
}

int Consulta::Colunas() const
{
    return estado_ ? estado_->Descritor()->sqld : 0;
}

QString Consulta::Texto(int coluna) const
{
    if (!estado_)
        throw Erro(QStringLiteral("A consulta não está aberta."));
    const XSQLVAR& c = estado_->Coluna(coluna);
    if (!estado_->temLinha || ColunaNula(c))
        return QString();
    return TextoColuna(c);
}

std::optional<QString> Consulta::TextoOuNulo(int coluna) const
{
    if (!estado_)
        throw Erro(QStringLiteral("A consulta não está aberta."));
    const XSQLVAR& c = estado_->Coluna(coluna);
    if (!estado_->temLinha || ColunaNula(c))
        return std::nullopt;
    return TextoColuna(c);
}

qint64 Consulta::Inteiro(int coluna) const
{
    if (!estado_)
        throw Erro(QStringLiteral("A consulta não está aberta."));
    const XSQLVAR& c = estado_->Coluna(coluna);
    const auto valor = InteiroColuna(c);
    if (!valor)
        throw Erro(QStringLiteral("A coluna %1 da consulta não é de um tipo inteiro.").arg(coluna));
    if (!estado_->temLinha || ColunaNula(c))
        return 0;
    return *valor;
}

QByteArray Consulta::Bytes(int coluna) const
{
    if (!estado_)
        throw Erro(QStringLiteral("A consulta não está aberta."));
    const XSQLVAR& c = estado_->Coluna(coluna);
    if (!estado_->temLinha || ColunaNula(c))
        return QByteArray();
    return ColunaDeTexto(c) ? BytesColuna(c) : ParaWindows1252(TextoColuna(c));
}

void Consulta::Fechar()
{
    if (!estado_)
        return;
    const std::unique_ptr<Estado> estado = std::move(estado_);
    estado->Libertar();
}

FecharAoSair::~FecharAoSair()
{
    try {
        consulta_.Fechar();
    } catch (...) {
        // The read's own result or error is what counts.
    }
}
