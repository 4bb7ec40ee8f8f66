#include "ProxyCorte.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

sockaddr_in Local(int porta)
{
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return endereco;
}

struct Par {
    int cliente;
    int servidor;
    // The server has answered since the client's last piece of data: the
    // client's next piece opens a request.
    bool respondido = true;
};

void SemAtraso(int socket)
{
    const int um = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

} // namespace

ProxyCorte::ProxyCorte(int portaServidor) : portaServidor_(portaServidor)
{
    fio_ = std::thread([this] { Correr(); });
}

ProxyCorte::~ProxyCorte()
{
    parar_ = true;
    fio_.join();
}

void ProxyCorte::FalharNoPedido(int n, std::function<void()> accao)
{
    accao_ = std::move(accao);
    falhou_ = false;
    pedidos_ = 0;
    falharEm_ = n;
}

void ProxyCorte::EsperarSemLigacoes() const
{
    for (int espera = 0; espera < 1000 && abertas_ > 0; ++espera)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void ProxyCorte::Correr()
{
    std::vector<Par> pares;
    const auto fecharTodos = [this, &pares] {
        for (const Par& par : pares) {
            close(par.cliente);
            close(par.servidor);
        }
        pares.clear();
        abertas_ = 0;
    };
    std::vector<char> dados(1 << 16);
    while (!parar_) {
        std::vector<pollfd> fds{{escuta_.Socket(), POLLIN, 0}};
        for (const Par& par : pares) {
            fds.push_back({par.cliente, POLLIN, 0});
            fds.push_back({par.servidor, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int cliente = accept(escuta_.Socket(), nullptr, nullptr);
            const int servidor = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in destino = Local(portaServidor_);
            if (cliente >= 0 && servidor >= 0
                && connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) == 0) {
                SemAtraso(cliente);
                SemAtraso(servidor);
                pares.push_back({cliente, servidor, true});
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
            bool fechar = false;
            if (doServidor & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = read(par.servidor, dados.data(), dados.size());
                if (n > 0)
                    par.respondido = true;
                fechar = n <= 0 || write(par.cliente, dados.data(), static_cast<size_t>(n)) != n;
            }
            if (!fechar && (doCliente & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = read(par.cliente, dados.data(), dados.size());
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
                fechar = n <= 0 || write(par.servidor, dados.data(), static_cast<size_t>(n)) != n;
            }
            if (fechar) {
                close(par.cliente);
                close(par.servidor);
                pares.erase(pares.begin() + static_cast<std::ptrdiff_t>(i));
                abertas_ = static_cast<int>(pares.size());
                break;
            }
        }
    }
    fecharTodos();
}
