#include "ProxyAtraso.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <stdexcept>

namespace {

using Relogio = std::chrono::steady_clock;

int Ligar(const std::string& host, int porta)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    inet_pton(AF_INET, host.c_str(), &endereco.sin_addr);
    if (connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) {
        close(s);
        return -1;
    }
    return s;
}

void SemNagle(int s)
{
    const int um = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

enum class Sentido { Nenhum, ParaServidor, ParaCliente };

// One direction: a reader that stamps each chunk and a writer that sends it
// when its delay is over, so chunks never wait for one another's delay.
class Canal {
public:
    Canal(int de, int para, int atrasoMs, std::atomic<Sentido>& ultimo, Sentido sentido, std::atomic<long>& viagens)
        : de_(de), para_(para), atraso_(std::chrono::milliseconds(atrasoMs)), ultimo_(ultimo), sentido_(sentido),
          viagens_(viagens)
    {
        leitor_ = std::thread([this] { Ler(); });
        escritor_ = std::thread([this] { Escrever(); });
    }
    ~Canal()
    {
        leitor_.join();
        escritor_.join();
    }

private:
    struct Pedaco {
        Relogio::time_point quando;
        std::vector<char> bytes;
    };

    void Ler()
    {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = recv(de_, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            const Sentido anterior = ultimo_.exchange(sentido_);
            if (sentido_ == Sentido::ParaCliente && anterior != sentido_)
                ++viagens_;
            std::lock_guard bloqueio(mutex_);
            fila_.push_back({Relogio::now() + atraso_, std::vector<char>(buffer.begin(), buffer.begin() + n)});
            sinal_.notify_one();
        }
        std::lock_guard bloqueio(mutex_);
        fim_ = true;
        sinal_.notify_one();
    }

    void Escrever()
    {
        for (;;) {
            std::unique_lock bloqueio(mutex_);
            sinal_.wait(bloqueio, [this] { return fim_ || !fila_.empty(); });
            if (fila_.empty()) {
                shutdown(para_, SHUT_WR);
                return;
            }
            Pedaco pedaco = std::move(fila_.front());
            fila_.pop_front();
            bloqueio.unlock();
            std::this_thread::sleep_until(pedaco.quando);
            for (size_t enviado = 0; enviado < pedaco.bytes.size();) {
                const ssize_t n = send(para_, pedaco.bytes.data() + enviado, pedaco.bytes.size() - enviado, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                enviado += static_cast<size_t>(n);
            }
        }
    }

    int de_;
    int para_;
    Relogio::duration atraso_;
    std::atomic<Sentido>& ultimo_;
    Sentido sentido_;
    std::atomic<long>& viagens_;
    std::mutex mutex_;
    std::condition_variable sinal_;
    std::deque<Pedaco> fila_;
    bool fim_ = false;
    std::thread leitor_;
    std::thread escritor_;
};

} // namespace

struct ProxyAtraso::Ligacao {
    Ligacao(int cliente, int servidor, int atrasoMs, std::atomic<long>& viagens)
        : cliente_(cliente), servidor_(servidor),
          paraServidor_(cliente, servidor, atrasoMs, ultimo_, Sentido::ParaServidor, viagens),
          paraCliente_(servidor, cliente, atrasoMs, ultimo_, Sentido::ParaCliente, viagens)
    {
    }
    ~Ligacao()
    {
        shutdown(cliente_, SHUT_RDWR);
        shutdown(servidor_, SHUT_RDWR);
    }
    // Closes both sockets once both channels have ended.
    struct Fecho {
        int a, b;
        ~Fecho()
        {
            close(a);
            close(b);
        }
    };
    int cliente_;
    int servidor_;
    Fecho fecho_{cliente_, servidor_};
    std::atomic<Sentido> ultimo_{Sentido::Nenhum};
    Canal paraServidor_;
    Canal paraCliente_;
};

ProxyAtraso::ProxyAtraso(const std::string& destinoHost, int destinoPorta, int atrasoMs)
    : destinoHost_(destinoHost), destinoPorta_(destinoPorta), atrasoMs_(atrasoMs)
{
    aceitador_ = std::thread([this] { Aceitar(); });
}

ProxyAtraso::~ProxyAtraso()
{
    terminar_ = true;
    aceitador_.join();
    std::lock_guard bloqueio(mutex_);
    ligacoes_.clear();
}

void ProxyAtraso::Aceitar()
{
    while (!terminar_) {
        pollfd p{escuta_.Socket(), POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        const int cliente = accept(escuta_.Socket(), nullptr, nullptr);
        if (cliente < 0)
            continue;
        const int servidor = Ligar(destinoHost_, destinoPorta_);
        if (servidor < 0) {
            close(cliente);
            continue;
        }
        SemNagle(cliente);
        SemNagle(servidor);
        std::lock_guard bloqueio(mutex_);
        ligacoes_.push_back(std::make_unique<Ligacao>(cliente, servidor, atrasoMs_, viagens_));
    }
}
