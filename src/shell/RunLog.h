#pragma once

#include "shell/Caixas.h"

#include <QString>
#include <cstdint>

// The lines to which the run log appends: the window's log pane, or a
// recorder in the tests.
class LinhasDeLog {
public:
    virtual ~LinhasDeLog() = default;
    virtual void Adicionar(const QString& linha) = 0;
    virtual void Limpar() = 0;
};

// Where one run's lines and boxes go, handed to it by its front end.
struct DestinoLog {
    LinhasDeLog& LinhasLog;
    Caixas& caixas;
};

// 0 log only, 1 information box, 2 warning dialog, 3 error box; any other
// value behaves as 0.
using TTipoMensagem = std::uint8_t;
inline constexpr TTipoMensagem tmLog = 0;
inline constexpr TTipoMensagem tmInformacao = 1;
inline constexpr TTipoMensagem tmAviso = 2;
inline constexpr TTipoMensagem tmErro = 3;

// Splits at CR LF pairs only; a trailing pair adds no empty line.
QStringList DividirEmLinhas(const QString& mensagem);

void EscreverLog(const DestinoLog& destino, const QString& mensagem, TTipoMensagem tipo, BotoesDialogo botoes = {});
// Kind 0: the lines alone, for what logs and shows no box.
void EscreverLog(LinhasDeLog& linhas, const QString& mensagem);
