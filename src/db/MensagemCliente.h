#pragma once

#include <QByteArray>
#include <QString>

// One line of the client's text (fb_interpret), decoded as it was encoded.
// A client that took the database's file name in UTF-8 gives it back in
// UTF-8 inside its messages, beside texts of its own that may be in another
// form: a line that is valid UTF-8 is read so, any other as Windows-1252.
// Without that, the whole text is Windows-1252, as the name was.
QString TextoMensagemCliente(const QByteArray& linha, bool nomeFicheiroUtf8);
