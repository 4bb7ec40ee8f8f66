#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

enum class BotaoDialogo : std::uint8_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};

// A set of dialog buttons; Yes is the lowest bit.
class BotoesDialogo {
public:
    constexpr BotoesDialogo() = default;
    constexpr BotoesDialogo(std::initializer_list<BotaoDialogo> botoes)
    {
        for (BotaoDialogo b : botoes)
            bits_ |= static_cast<std::uint16_t>(1u << static_cast<unsigned>(b));
    }
    constexpr bool Contem(BotaoDialogo b) const { return (bits_ >> static_cast<unsigned>(b)) & 1u; }
    constexpr std::uint16_t Bits() const { return bits_; }

private:
    std::uint16_t bits_ = 0;
};

// What the warning dialog reports: the pressed button, as a modal result
// with a number of its own.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// The three box routines, handed to whatever shows a box: Qt's boxes in the
// window, standard error in the console, a recorder in the tests.
class Caixas {
public:
    virtual ~Caixas() = default;
    virtual void MostrarErro(const QString& mensagem) = 0;
    virtual void MostrarInformacao(const QString& mensagem) = 0;
    virtual int MostrarAviso(const QString& mensagem, BotoesDialogo botoes) = 0;
};

// A warning's answer with nobody to ask: as Esc would (Cancel, else No,
// else OK), the answer that changes nothing.
int RespostaSemPergunta(BotoesDialogo botoes);
