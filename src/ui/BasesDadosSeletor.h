#pragma once

#include "ui/ItensSeletor.h"

class Registo;

// The database selector's items: one per listed database, its path both
// value and description. Raises as LerBasesDados, the items then unchanged.
void CarregarBasesDados(ItensSeletor& seletor, Registo& registo);
