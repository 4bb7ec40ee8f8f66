#pragma once

#include <QString>

class ScriptSQL;

// The statement hook of scptIRS: raises "Script inválido!" for a statement
// that is not one of the three allowed kinds; never changes it.
void scptIRSStatement(ScriptSQL& Sender, QString& Statement, bool& SkipIt);

// The completion hook of scptIRS: runs the procedure script.
void scptIRSAfterExecute(ScriptSQL& scptV_IRS2_DO_SEL);

// Gives scptIRS its two hooks, the completion hook bound to the procedure
// script, which must outlive scptIRS's runs.
void LigarGanchos(ScriptSQL& scptIRS, ScriptSQL& scptV_IRS2_DO_SEL);
