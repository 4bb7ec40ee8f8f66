#include "ProxyLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

sockaddr_in Local(int porta)
{
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return endereco;
}

void SemAtraso(int socket)
{
    const int um = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

struct Pedaco {
    Relogio::time_point quando;
    std::vector<char> bytes;
};

// One direction of a connection: the chunks read and not yet passed on.
struct Sentido {
    std::deque<Pedaco> fila;
    bool acabou = false; // its source has closed

    // Passes on the chunks whose delay is over; false when the other side
    // can no longer be written.
    bool Entregar(int para, Relogio::time_point agora)
    {
        while (!fila.empty() && fila.front().quando <= agora) {
            const std::vector<char>& bytes = fila.front().bytes;
            for (std::size_t enviado = 0; enviado < bytes.size();) {
                const ssize_t n = send(para, bytes.data() + enviado, bytes.size() - enviado, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                enviado += static_cast<std::size_t>(n);
            }
            fila.pop_front();
        }
        return true;
    }
};

struct Par {
    Par(int cliente, int servidor) : cliente(cliente), servidor(servidor) {}

    int cliente;
    int servidor;
    // The server has answered since the client's last piece of data: the
    // client's next piece opens a request.
    bool respondido = true;
    Sentido paraServidor;
    Sentido paraCliente;
    bool partido = false; // a write failed
    bool paralisado = false; // passes nothing more, and stays open
    int pedidos = 0;         // this connection's own requests

    // Once a side has closed and what it sent has been passed on, the other
    // side goes too.
    bool Terminado() const
    {
        return partido
               || ((paraServidor.acabou || paraCliente.acabou) && paraServidor.fila.empty()
                   && paraCliente.fila.empty());
    }
};

} // namespace

ProxyLocal::ProxyLocal(int portaServidor, int atrasoMs) : portaServidor_(portaServidor), atrasoMs_(atrasoMs)
{
    fio_ = std::thread([this] { Correr(); });
}

ProxyLocal::~ProxyLocal()
{
    parar_ = true;
    fio_.join();
}

void ProxyLocal::FalharNoPedido(int n, std::function<void()> accao)
{
    accao_ = std::move(accao);
    falhou_ = false;
    pedidos_ = 0;
    falharEm_ = n;
}

void ProxyLocal::ParalisarNoPedido(int n, bool servidorParado)
{
    falharEm_ = 0;
    paralisou_ = false;
    paralisarTodas_ = servidorParado;
    paralisarEm_ = n;
}

void ProxyLocal::EsperarSemLigacoes() const
{
    for (int espera = 0; espera < 1000 && abertas_ > 0; ++espera)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void ProxyLocal::Correr()
{
    const Relogio::duration atraso = std::chrono::milliseconds(atrasoMs_);
    std::vector<Par> pares;
    std::vector<int> retidos;
    const auto fecharTodos = [this, &pares, &retidos] {
        for (const Par& par : pares) {
            close(par.cliente);
            close(par.servidor);
        }
        for (const int cliente : retidos)
            close(cliente);
        retidos.clear();
        pares.clear();
        abertas_ = 0;
    };
    const auto entregar = [](Par& par, Relogio::time_point agora) {
        par.partido = par.partido || !par.paraServidor.Entregar(par.servidor, agora)
                      || !par.paraCliente.Entregar(par.cliente, agora);
    };
    std::vector<char> dados(1 << 16);
    while (!parar_) {
        const Relogio::time_point agora = Relogio::now();
        Relogio::time_point proximo = agora + std::chrono::milliseconds(20);
        for (Par& par : pares) {
            entregar(par, agora);
            for (const Sentido* sentido : {&par.paraServidor, &par.paraCliente})
                if (!sentido->fila.empty())
                    proximo = std::min(proximo, sentido->fila.front().quando);
        }
        const auto terminados = std::remove_if(pares.begin(), pares.end(), [](const Par& par) {
            if (!par.Terminado())
                return false;
            close(par.cliente);
            close(par.servidor);
            return true;
        });
        pares.erase(terminados, pares.end());
        abertas_ = static_cast<int>(pares.size());

        // A closed side is not watched: it would wake the wait at once.
        std::vector<pollfd> fds{{escuta_.Socket(), POLLIN, 0}};
        for (const Par& par : pares) {
            fds.push_back({par.paraServidor.acabou ? -1 : par.cliente, POLLIN, 0});
            fds.push_back({par.paraCliente.acabou ? -1 : par.servidor, POLLIN, 0});
        }
        const auto espera =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(proximo - agora, Relogio::duration::zero()));
        const timespec limite{static_cast<time_t>(espera.count() / 1000000000),
                              static_cast<long>(espera.count() % 1000000000)};
        if (ppoll(fds.data(), fds.size(), &limite, nullptr) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int cliente = accept(escuta_.Socket(), nullptr, nullptr);
            if (cliente >= 0)
                ++aceites_;
            if (cliente >= 0 && paralisou_ && paralisarTodas_) {
                // A stopped server's kernel accepts, and nothing answers.
                retidos.push_back(cliente);
                continue;
            }
            const int servidor = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in destino = Local(portaServidor_);
            if (cliente >= 0 && servidor >= 0
                && connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) == 0) {
                SemAtraso(cliente);
                SemAtraso(servidor);
                pares.emplace_back(cliente, servidor);
                abertas_ = static_cast<int>(pares.size());
            } else {
                close(cliente);
                close(servidor);
            }
            continue;
        }
        for (std::size_t i = 0; i < pares.size(); ++i) {
            Par& par = pares[i];
            const short doCliente = fds[1 + 2 * i].revents;
            const short doServidor = fds[2 + 2 * i].revents;
            if (doServidor & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = read(par.servidor, dados.data(), dados.size());
                if (n > 0 && par.paralisado) {
                    // Read only so that the wait does not wake for it again.
                } else if (n > 0) {
                    if (!par.respondido)
                        ++viagens_;
                    par.respondido = true;
                    par.paraCliente.fila.push_back({Relogio::now() + atraso, {dados.begin(), dados.begin() + n}});
                } else {
                    par.paraCliente.acabou = true;
                }
            }
            if (doCliente & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = read(par.cliente, dados.data(), dados.size());
                if (n > 0 && par.paralisado)
                    continue;
                const bool novoPedido = n > 0 && par.respondido;
                if (n > 0)
                    par.respondido = false;
                if (novoPedido && falharEm_ > 0 && ++pedidos_ == falharEm_) {
                    falhou_ = true;
                    if (accao_)
                        accao_();
                    fecharTodos();
                    break;
                }
                if (novoPedido && falharEm_ == 0)
                    ++pedidos_;
                if (n > 0)
                    par.paraServidor.fila.push_back({Relogio::now() + atraso, {dados.begin(), dados.begin() + n}});
                else
                    par.paraServidor.acabou = true;
                if (novoPedido)
                    ++par.pedidos;
                if (novoPedido && paralisarEm_ > 0 && !paralisou_ && par.pedidos == paralisarEm_) {
                    // What was read of the request still goes; nothing after it.
                    entregar(par, Relogio::time_point::max());
                    paralisou_ = true;
                    for (Par& outro : pares)
                        outro.paralisado = outro.paralisado || paralisarTodas_ || &outro == &par;
                }
            }
            entregar(par, Relogio::now());
        }
    }
    fecharTodos();
}
