#pragma once

#include "db/ErroBD.h"

#include <ibase.h>

struct ClienteFirebird;

// The status vector that every client call fills.
struct EstadoCliente {
    ISC_STATUS_ARRAY vetor{};

    bool Falhou() const { return vetor[0] == 1 && vetor[1] != 0; }
    // The failure is the connection's: lost, cut or never answered.
    bool LigacaoPerdida() const;
    // The client's text, its SQLCODE and SQLSTATE of the failure held; the
    // text as the connection's file name was sent (MensagemCliente.h).
    ErroBD Erro(const ClienteFirebird& cliente, bool nomeFicheiroUtf8) const;
    // Raises that error when the last call failed.
    void Verificar(const ClienteFirebird& cliente, bool nomeFicheiroUtf8) const;
};
