#pragma once

#include <QtGlobal>
#include <optional>

class Ligacao;

// The bytes the database's pages take on its server, as the server counts
// them (isc_info_page_size × isc_info_allocation): what a backup of it may
// need at most. Nothing when the server does not answer them.
std::optional<qint64> TamanhoBaseDados(Ligacao& ligacao);
