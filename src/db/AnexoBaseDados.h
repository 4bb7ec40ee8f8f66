#pragma once

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ibase.h>
#include <limits>
#include <optional>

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

    // One call to the server on this attachment, from its start to its
    // return, seen by the deadline that another thread keeps
    // (PrazoChamada.h). A call that may wait on a lock for a while of its
    // own takes that while as an allowance.
    class EmChamada {
    public:
        explicit EmChamada(AnexoBaseDados& anexo, std::chrono::seconds folga = {}) : anexo_(anexo)
        {
            // The wait fits in the limit, and a second more than it when
            // the limit is shorter.
            const auto alem = std::max(std::chrono::seconds(0),
                                       folga + std::chrono::seconds(1) - std::chrono::seconds(anexo_.limiteChamadas_));
            anexo_.chamadaDesde_.store(
                (std::chrono::steady_clock::now() + (folga.count() > 0 ? alem : folga)).time_since_epoch().count(),
                std::memory_order_relaxed);
        }
        ~EmChamada() { anexo_.chamadaDesde_.store(kSemChamada, std::memory_order_relaxed); }
        EmChamada(const EmChamada&) = delete;
        EmChamada& operator=(const EmChamada&) = delete;

    private:
        AnexoBaseDados& anexo_;
    };
    // When the call in progress began (its allowance added); none between
    // two calls. From any thread.
    std::optional<std::chrono::steady_clock::time_point> ChamadaDesde() const
    {
        const auto desde = chamadaDesde_.load(std::memory_order_relaxed);
        if (desde == kSemChamada)
            return std::nullopt;
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(desde));
    }

    // Seconds that each call of this attachment may wait for the server
    // (PrazoChamada.h): the settings' time limit when it goes through a
    // server, none for the embedded engine. From any thread.
    int LimiteChamadas() const { return limiteChamadas_; }

    // The deadline ran out on a call of this attachment: its server did not
    // answer in time (until the next attachment).
    bool SemResposta() const { return semResposta_; }
    // A COMMIT of this attachment got no reply: the connection was lost
    // while it waited, and whether the server committed is unknown.
    bool ConfirmacaoIncerta() const { return confirmacaoIncerta_; }
    void MarcarConfirmacaoIncerta() { confirmacaoIncerta_ = true; }

protected:
    AnexoBaseDados() = default;
    ~AnexoBaseDados() = default;
    AnexoBaseDados(const AnexoBaseDados&) = delete;
    AnexoBaseDados& operator=(const AnexoBaseDados&) = delete;

    ClienteFirebird* cliente_ = nullptr; // the one it attached with
    isc_db_handle handle_ = 0;
    quint64 geracao_ = 0;
    bool nomeFicheiroUtf8_ = false;
    std::atomic<bool> semResposta_{false};
    std::atomic<int> limiteChamadas_{0};
    bool confirmacaoIncerta_ = false;

private:
    static constexpr std::chrono::steady_clock::rep kSemChamada =
        std::numeric_limits<std::chrono::steady_clock::rep>::min();
    std::atomic<std::chrono::steady_clock::rep> chamadaDesde_{kSemChamada};
};
