#pragma once

#include <QString>
#include <QStringView>

// A text from outside the program (the database, the client, the settings)
// as it may be shown: every control character (C0, DEL, C1), the two
// Unicode line separators and the bidirectional embeddings, overrides and
// isolates become U+FFFD, so that the text can neither break a line of the
// log, send a sequence to a terminal, nor reorder what follows it on the line. Apply it where such a
// text enters a message: the log splits messages at CR LF, and only there is
// it known which line breaks are the program's own.
QString TextoVisivel(QStringView texto);

// A message as a box or a terminal shows it: its CR LF line breaks stay, as
// the log's, and every other control character is marked as above. A last
// guard: the outside texts in it were marked where they entered it.
QString MensagemVisivel(const QString& mensagem);

inline constexpr QChar kMarcaInvisivel = QChar(0xFFFD);
