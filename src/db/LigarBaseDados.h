#pragma once

#include <QString>

class Ligacao;

// Closes the connection when it is open to another path, or when it is
// open to this one but the server no longer answers on it, then opens it
// to the given one when it is not open.
void LigarBaseDados(Ligacao& ligacao, const QString& path);
