#pragma once

#include <chrono>
#include <functional>
#include <optional>

class Ligacao;

// How long a program asked to end (a termination signal) waits for the
// client's call in progress. The caller cancels that call at once
// (Ligacao::CancelarOperacao); a server that is stopped or cut off answers
// no cancel, so a call still waiting kCorte after the request has its
// connection cut, and one still waiting kDesistencia after that is given up:
// `desistir` ends the program without it (it must not return).
class PrazoFim {
public:
    static constexpr std::chrono::milliseconds kCorte{5000};
    static constexpr std::chrono::milliseconds kDesistencia{2000};

    PrazoFim(Ligacao& ligacao, std::function<void()> desistir);

    // The request came now, or when the first termination signal came; a
    // later one changes nothing.
    void Pedir();
    bool Pedido() const { return pedido_.has_value(); }
    // From the thread that waits for a call of the connection, while it
    // waits: cuts the connection, or gives the call up, when it is time.
    void EmEspera();

private:
    using Relogio = std::chrono::steady_clock;

    Ligacao& ligacao_;
    std::function<void()> desistir_;
    std::optional<Relogio::time_point> pedido_;
    bool cortada_ = false;
};
