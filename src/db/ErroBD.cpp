#include "db/ErroBD.h"

#include <ibase.h>

bool ErroBD::ConflitoDeBloqueio() const
{
    return codigos_.contains(isc_lock_conflict) || codigos_.contains(isc_lock_timeout);
}

bool ErroBD::ObjetoPresoPorOutraTransacao() const
{
    return ConflitoDeBloqueio() || codigos_.contains(isc_obj_in_use) || codigos_.contains(isc_update_conflict);
}
