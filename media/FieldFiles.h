#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "editor/EditorPort.h"

namespace kiemurala {

// The size of the pieces in which a field file is read.
inline constexpr std::size_t FieldFileChunkSize = 64 * 1024;

// Writes a field file whole, replacing an old one only once every byte is on
// the disk: a failed write or flush (a full disk) leaves the old file as it
// was. An empty string on success, else "Cannot create file <name>" (no such
// folder, a name too long for it, a file without write permission, even for
// root) or "Stream write error".
std::string writeFieldFile(const QString& path, const std::string& bytes);

// Reads a regular file in chunks of FieldFileChunkSize bytes until it ends or
// `take` wants no more. Anything else (a folder, a FIFO, a device such as
// /dev/zero, a missing file) gives "Cannot open file <name>".
std::string readFieldFile(const QString& path, const ChunkReader& take);

}  // namespace kiemurala
