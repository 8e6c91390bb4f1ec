#pragma once

#include <optional>
#include <string_view>

#include "editor/FieldCheck.h"
#include "editor/HeadlessGame.h"
#include "solve/Solver.h"

namespace kiemurala {

// A field as the solver's searches start from it: loaded into a game nobody
// watches, and what the field check says of it. Loaded and checked once, it
// goes from one search to the next.
struct LoadedField {
    explicit LoadedField(std::string_view fieldFileBytes);
    LoadedField(const LoadedField&) = delete;
    LoadedField& operator=(const LoadedField&) = delete;

    // The answer that needs no search: the bytes do not load (NotLoaded), or
    // the field check proves that the field cannot be won. nullopt otherwise.
    std::optional<SolveResult> answerWithoutSearch() const;

    HeadlessGame game;
    // For a field that loaded.
    FieldCheckResult check;
};

}  // namespace kiemurala
