#pragma once

#include <QFont>

// "Tahoma", 8 points. Where the system has no Tahoma, the one that Wine's
// fonts ship is registered first; where there is none at all, a sans font
// of the same size stands in.
QFont FonteJanela();
