#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The product's settings for a console run in a folder of its own: the
// listed databases over TCP/IP through a local port (a proxy's), the
// password scrambled as the product stores it. False when they can't be
// written.
bool EscreverDefinicoesConsola(const QString& pasta, const QStringList& caminhos, int porta, const QByteArray& password);

// The environment that points a program at those settings alone.
QProcessEnvironment AmbienteDefinicoesConsola(const QString& pasta);
