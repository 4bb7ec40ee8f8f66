#pragma once

#include <QString>

// The set of withholding tables that this program installs. The script
// carries the identifier as a literal; the window offers it as the only
// choice and shows the dispatch that published the set. A new set changes
// these and the script together.
QString IdentificadorConjunto();
QString DespachoConjunto();
