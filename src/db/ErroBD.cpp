#include "db/ErroBD.h"

#include <ibase.h>

bool ErroBD::ConflitoDeBloqueio() const
{
    for (const qint64 codigo : codigos_)
        if (codigo == isc_lock_conflict || codigo == isc_lock_timeout || codigo == isc_obj_in_use)
            return true;
    return false;
}
