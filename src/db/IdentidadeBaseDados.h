#pragma once

#include "db/ParametrosLigacao.h"

#include <QString>
#include <optional>

class Ligacao;

// Which database an open connection reaches, whatever name it was given:
// two connections to one file, by any of its names ("./", "//", a symbolic
// or a hard link, a local path or the same file through a server of this
// machine), give the same text. From a server of Firebird 3 on, the file's
// identity as the engine itself keys its locks by (fb_info_db_file_id: the
// device and the inode, on Windows the volume and the file index). From an
// older one, the local file's identity (IdentidadeFicheiro.h) for a local
// name, else the file name as the server expands it, with the server. Two
// files of different machines may in the end give one text: a caller may
// take them for one database, never one database for two. Nothing when
// the server answers none of these. The same request asks the server's
// version, which the connection then keeps (Ligacao::VersaoServidor).
std::optional<QString> IdentidadeBaseDados(Ligacao& ligacao);

// The same before any attachment, from the file system alone, for a path
// that names a file of this machine: a local name, or a name through a
// server on the loopback address (127.0.0.1, ::1, localhost), whose files
// are this machine's. The text is the local file's identity
// (IdentidadeFicheiro.h), never equal to one of IdentidadeBaseDados: the
// two are not compared. Nothing for another server's name, or when the
// file can't be read here. A server on the loopback address that sees
// another file system (a container's) may make two files one: a caller
// then waits where it need not, never the reverse.
std::optional<QString> IdentidadeSemLigar(const ParametrosLigacao& parametros, const QString& path);
