#include "shell/Caixas.h"

int RespostaSemPergunta(BotoesDialogo botoes)
{
    if (botoes.Contem(BotaoDialogo::mbCancel))
        return mrCancel;
    if (botoes.Contem(BotaoDialogo::mbNo))
        return mrNo;
    return mrOk;
}
