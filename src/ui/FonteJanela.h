#pragma once

#include <QFont>

// "Tahoma", 8 points. Where the system has no Tahoma, the program's own
// (Wine's, built in) is registered first, so a sans font of the same size
// stands in only where Qt can take no font at all.
QFont FonteJanela();
