#include "settings/Definicoes.h"

// Only the fifth character tells the product's protocol names apart:
// cpTCP_IP, cpNetBEUI, cpNovell (and cpLocal, which falls to the default).
Protocolo ProtocoloDeTexto(const QString& texto)
{
    if (texto.size() < 5)
        return Protocolo::cpLocal;
    switch (texto.at(4).unicode()) {
    case u'P':
        return Protocolo::cpTCP_IP;
    case u't':
        return Protocolo::cpNetBEUI;
    case u'v':
        return Protocolo::cpNovell;
    default:
        return Protocolo::cpLocal;
    }
}
