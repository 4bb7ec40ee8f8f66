#pragma once

#include <cstdint>
#include <string>

// An item of the window's system menu (Windows), after a separator; the
// others have no such menu, and there this does nothing. `id` is a multiple
// of 16 below 0xF000, as the system's own commands leave free.
void AcrescentarMenuSistema(std::uintptr_t janela, unsigned id, const std::u16string& texto);

// Whether the native message (a Windows MSG) is that item chosen.
bool EscolhidoMenuSistema(const void* mensagem, unsigned id);
