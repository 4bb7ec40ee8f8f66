#pragma once

#include "shell/RunLog.h"
#include "update/ObservadorAtualizacao.h"

#include <QStringList>
#include <vector>

// The question of "Fechar" and the close box during a run.
QString PerguntaInterromper();

// The end of a run that the operator stopped: each chosen database that was
// not updated (the one in progress and those not started), then the box
// that counts them beside the turns that ended (`turnos`, in order).
void EscreverResumoInterrompido(const DestinoLog& destino, const QStringList& bases,
                                const std::vector<TurnoBaseDados>& turnos);
