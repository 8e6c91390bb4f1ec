#pragma once

#include <QString>
#include <QTextStream>
#include <cstdint>
#include <optional>

#include "editor/LibraryIndex.h"

// `kiemurala --generate SEED [--grade helppo|keskitaso|vaikea] OUT.kmu`: makes
// the field of that seed and grade (solve/Generator.h) and writes it to `file`
// whole, or not at all. On success a line "# FILE: ..." naming the seed, the
// grade and the settings, the solver's verdict and its route go to `out`.
// Returns the exit code: 0 when the field was written, 2 when the file cannot
// be written (the message goes to `err`), 1 when the seed gave no field.
// Needs no display.
int runFieldGenerate(std::uint64_t seed, kiemurala::Grade grade, const QString& file, QTextStream& out,
                     QTextStream& err);

// A seed as the command line writes it: a whole number from 0 to 2^64 - 1 in
// decimal digits, nothing else; none for any other text.
std::optional<std::uint64_t> readSeed(const QString& text);
