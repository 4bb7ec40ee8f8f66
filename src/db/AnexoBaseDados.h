#pragma once

#include <QtGlobal>
#include <ibase.h>

struct ClienteFirebird;

// One attachment as its transactions and statements see it: its handle,
// the client that made it and how it took the file name. The connection
// makes and ends it; a transaction needs no more of the connection.
class AnexoBaseDados {
public:
    static constexpr int kDialecto = 3;

    bool Aberta() const { return handle_ != 0; }
    // Raises when the connection is not open.
    void ExigirAberta() const;
    ClienteFirebird& Cliente() const;
    isc_db_handle* Handle() { return &handle_; }
    // Changes at every attachment: a statement prepared under another
    // number went with its attachment and must not be touched.
    quint64 Geracao() const { return geracao_; }
    // Whether the last attachment sent the file name in UTF-8 (marked with
    // isc_dpb_utf8_filename): the client's messages then carry it so.
    bool NomeFicheiroUtf8() const { return nomeFicheiroUtf8_; }

protected:
    AnexoBaseDados() = default;
    ~AnexoBaseDados() = default;
    AnexoBaseDados(const AnexoBaseDados&) = delete;
    AnexoBaseDados& operator=(const AnexoBaseDados&) = delete;

    ClienteFirebird* cliente_ = nullptr; // the one it attached with
    isc_db_handle handle_ = 0;
    quint64 geracao_ = 0;
    bool nomeFicheiroUtf8_ = false;
};
