#include "db/TamanhoBaseDados.h"

#include "db/ClienteFirebird.h"
#include "db/EstadoCliente.h"
#include "db/Ligacao.h"

namespace {

// The integer value of `item` in a reply of isc_database_info: item, length
// in two bytes, then the value, each least significant byte first.
std::optional<qint64> Inteiro(const char* resposta, qsizetype tamanho, char item)
{
    const auto byte = [resposta](qsizetype i) { return static_cast<qint64>(static_cast<unsigned char>(resposta[i])); };
    qsizetype i = 0;
    while (i + 3 <= tamanho && resposta[i] != isc_info_end && resposta[i] != isc_info_truncated) {
        const char deste = resposta[i];
        const auto comprimento = static_cast<qsizetype>(byte(i + 1) | byte(i + 2) << 8);
        i += 3;
        if (i + comprimento > tamanho)
            return std::nullopt;
        if (deste == item) {
            if (comprimento < 1 || comprimento > 8)
                return std::nullopt;
            qint64 valor = 0;
            for (qsizetype j = comprimento - 1; j >= 0; --j)
                valor = valor << 8 | byte(i + j);
            return valor;
        }
        i += comprimento;
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> TamanhoBaseDados(Ligacao& ligacao)
{
    ligacao.ExigirAberta();
    const char pedido[] = {isc_info_page_size, isc_info_allocation, isc_info_end};
    char resposta[64];
    EstadoCliente estado;
    ligacao.Cliente().isc_database_info(estado.vetor, ligacao.Handle(), sizeof pedido, pedido, sizeof resposta,
                                        resposta);
    if (estado.Falhou())
        return std::nullopt;
    const auto pagina = Inteiro(resposta, sizeof resposta, isc_info_page_size);
    const auto paginas = Inteiro(resposta, sizeof resposta, isc_info_allocation);
    if (!pagina || !paginas || *pagina <= 0 || *paginas < 0)
        return std::nullopt;
    return *pagina * *paginas;
}
