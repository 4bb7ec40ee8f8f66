#pragma once

#include <optional>
#include <string>

// The file that a path names, whatever the name: every path to one file
// (through "./", "//", a symbolic link or a hard link) gives the same text,
// and two files never do while both exist. On POSIX the device and the
// inode; on Windows the volume's serial number and the file index. Nothing
// when the file can't be opened or read. `caminho` in UTF-8.
std::optional<std::string> IdentidadeFicheiro(const std::string& caminho);
