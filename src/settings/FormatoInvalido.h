#pragma once

#include <exception>

// A registry file that cannot be read as one; `linha` counts from 1.
class FormatoInvalido : public std::exception {
public:
    explicit FormatoInvalido(int linha) : linha_(linha) {}
    int linha() const noexcept { return linha_; }
    const char* what() const noexcept override { return "formato inválido"; }

private:
    int linha_;
};
