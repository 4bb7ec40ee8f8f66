#pragma once

#include <QString>

class ScriptSQL;

// The statement hook of scptIRS: raises "Script inválido!" for a statement
// that is not one of the three allowed kinds; never changes it.
void scptIRSStatement(ScriptSQL& Sender, QString& Statement, bool& SkipIt);
