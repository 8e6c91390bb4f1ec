/*
 * Loads the field and checks it once, at construction; the answer is later built from those stored
 * outcomes alone.
 */
#include "solve/LoadedField.h"

#include "model/RuleText.h"

namespace kiemurala {

LoadedField::LoadedField(std::string_view fieldFileBytes) : game(fieldFileBytes) {
    // The check reads the loaded game's field, so after a failed load it is skipped and
    // answerWithoutSearch must test loaded() before check.
    if (game.loaded())
        check = checkField(game.game().field(), game.game().state().Suunta, game.winLengthText(), game.intervalText());
}

std::optional<SolveResult> LoadedField::answerWithoutSearch() const {
    SolveResult result;
    if (!game.loaded()) {
        result.verdict = SolveVerdict::NotLoaded;
        result.reason = game.loadError();
        return result;
    }
    if (check.canBeWon()) return std::nullopt;
    result.verdict = SolveVerdict::CannotBeWon;
    result.proof = SolveProof::FieldCheck;
    // The first finding of this severity gives the reason; milder ones before it are passed over.
    for (const Finding& finding : check.findings)
        if (finding.severity == Severity::CannotBeWon) {
            result.reason = fillText(KIEMURALA_TEXT("Rules", "Kenttätarkistus: %1"), {finding.text});
            break;
        }
    return result;
}

}  // namespace kiemurala
