#pragma once

#include <chrono>
#include <functional>
#include <optional>

class Ligacao;

// The time limit on every call of a connection to its server
// (Ligacao::LimiteChamadas), kept by the thread that waits for that
// connection's calls, which calls EmEspera every few tens of milliseconds.
// A call with no answer for the limit is cancelled and its attachment
// marked as one whose server did not answer (Ligacao::ExpirarChamada); a
// server that answers not even the cancel has the connection cut kCorte
// later (Ligacao::CortarLigacao), so the call fails at once; a call still
// waiting kDesistencia after that (an attachment, which has no connection
// to cut yet) is given up: `desistir` ends the program without it (it must
// not return).
class PrazoChamada {
public:
    static constexpr std::chrono::milliseconds kCorte{1000};
    static constexpr std::chrono::milliseconds kDesistencia{2000};

    PrazoChamada(Ligacao& ligacao, std::function<void()> desistir);

    void EmEspera();

private:
    using Relogio = std::chrono::steady_clock;
    enum class Passo { Nenhum, Cancelada, Cortada };

    Ligacao& ligacao_;
    std::function<void()> desistir_;
    std::optional<Relogio::time_point> chamada_; // the call the steps are for
    Passo passo_ = Passo::Nenhum;
};
