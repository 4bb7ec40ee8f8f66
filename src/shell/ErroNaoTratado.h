#pragma once

#include <exception>
#include <utility>

// The platform's standard box for an error that leaves a user-interface
// handler: the message (with a full stop appended when its last character
// codes above '.'), the application title as caption, an error icon, OK.
void MostrarErroNaoTratado(const std::exception& erro);

// Qt never sees an exception: every handler that catches nothing ends here.
template <typename Handler>
void ProtegerHandler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& erro) {
        MostrarErroNaoTratado(erro);
    } catch (...) {
        MostrarErroNaoTratado(std::exception());
    }
}
