#pragma once

#include "BasePayroll.h"
#include "CasosNomeados.h"
#include "ServidorProprio.h"

#include <QString>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <vector>

// In the unnamed namespace, as the including file's other cases are
// (CasosNomeados.h).
namespace {

// A server that stops answering (SIGSTOP, as a hung machine or a frozen VM)
// while a program works on one of its databases, and the termination signal
// that then asks the program to end.
struct CasoParado {
    const char* nome;
    int sinal;
    bool aMeio; // stopped in the middle of the run's script, else before the run
};

inline const std::vector<CasoParado> kCasosParado{{"SIGTERM_antes", SIGTERM, false}, {"SIGINT_antes", SIGINT, false},
                                                  {"SIGHUP_antes", SIGHUP, false},   {"SIGTERM_a_meio", SIGTERM, true},
                                                  {"SIGINT_a_meio", SIGINT, true},   {"SIGHUP_a_meio", SIGHUP, true}};

// Every legacy row of 2026 takes a second or so to insert: the run is in
// the middle of its script for a while.
inline const QString kGatilhoLento =
    QStringLiteral("CREATE TRIGGER V_IRS_LENTO FOR V_IRS BEFORE INSERT AS DECLARE i INTEGER = 0; "
                   "BEGIN IF (NEW.AA_CIVIL_IRS = 2026) THEN WHILE (i < 15000000) DO i = i + 1; END");

// The cases over `Fixture`: one database on a test server of the case's
// own, slow in its legacy rows when the server stops in the middle.
template <typename Fixture>
class SobreServidorParado : public Fixture, public ::testing::WithParamInterface<CasoParado> {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        if (!ServidorTeste::DoAmbiente())
            GTEST_SKIP() << MotivoSemServidor;
        proprio_.emplace();
        ASSERT_TRUE(proprio_->Pronto()) << "the private test server did not start:\n"
                                        << proprio_->Arranque().toStdString();
        base_.emplace(VariantePayroll{}, proprio_->servidor);
        if (this->GetParam().aMeio)
            base_->Executar(kGatilhoLento);
    }

    std::optional<ServidorProprio> proprio_;
    std::optional<BasePayroll> base_;
};

} // namespace
