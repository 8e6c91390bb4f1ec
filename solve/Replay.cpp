/*
 * Replays a route on a headless game by running the movement and fireball timers as one ordered
 * sequence of simulated times. Keys go in at tick 0 and after each movement tick, until the game
 * ends or the tick limit is reached. The check over all phases plays a fresh game for each one and
 * stops at the first that does not win.
 */
#include "solve/Replay.h"

#include <algorithm>

#include "editor/HeadlessGame.h"
#include "model/Kind.h"

namespace kiemurala {

ReplayOutcome replayRoute(std::string_view fieldFileBytes, const Route& route, Microseconds phase,
                          std::int64_t tickLimit) {
    ReplayOutcome outcome;
    HeadlessGame loaded(fieldFileBytes);
    if (!loaded.loaded()) {
        outcome.end = ReplayOutcome::End::NotLoaded;
        outcome.message = loaded.loadError();
        return outcome;
    }
    if (tickLimit < 0) tickLimit = (route.empty() ? 0 : route.steps.back().tick) + ReplayTicksAfterLastKey;

    Game& game = loaded.game();
    const Field& field = game.field();
    loaded.startPlay();

    std::int64_t tick = 0;
    std::size_t nextStep = 0;
    // Types the step for the current tick and moves past it. Steps whose tick has gone by are
    // dropped untyped, and a game that ends midway leaves the remaining keys untyped and
    // uncounted.
    auto typeKeys = [&] {
        while (nextStep < route.steps.size() && route.steps[nextStep].tick < tick) ++nextStep;
        if (nextStep == route.steps.size() || route.steps[nextStep].tick != tick) return;
        for (const char key : route.steps[nextStep].keys) {
            if (loaded.ended()) return;
            game.FormKeyPress(key);
            ++outcome.keysTyped;
        }
        ++nextStep;
    };

    const Microseconds moveEvery = static_cast<Microseconds>(loaded.interval()) * 1000;
    typeKeys();
    // Without a positive interval no timer runs, and the outcome stays at tick 0.
    if (moveEvery > 0) {
        Microseconds nextFireball = phase;
        Microseconds nextMove = moveEvery;
        while (!loaded.ended() && tick < tickLimit) {
            // The strict comparison gives a shared moment to the movement tick.
            if (nextFireball < nextMove) {
                // Rounding up to whole periods keeps the phase: with the next fireball tick at 250
                // ms and the move at 1000 ms, three periods of 300 ms take it to 1150 ms.
                if (field.countOfKind(Kind::Fireball) == 0 && field.countOfKind(Kind::Explosion) == 0) {
                    // Nothing flies and nothing burns: the ticks up to the next move change nothing.
                    nextFireball += (nextMove - nextFireball + FireballPeriod - 1) / FireballPeriod * FireballPeriod;
                    continue;
                }
                game.TuliPalloTimerTimer();
                nextFireball += FireballPeriod;
                continue;
            }
            game.Timer1Timer();
            ++tick;
            nextMove += moveEvery;
            if (!loaded.ended()) typeKeys();
        }
    }

    outcome.tick = tick;
    if (loaded.won()) {
        // With neither a win nor a death, end keeps its initial NotEnded.
        outcome.end = ReplayOutcome::End::Won;
    } else if (loaded.death()) {
        outcome.end = ReplayOutcome::End::Died;
        outcome.message = *loaded.death();
    }
    return outcome;
}

// This first game is loaded only for its interval, which decides the phases to try.
EveryPhaseReplay replayAtEveryPhase(std::string_view fieldFileBytes, const Route& route) {
    EveryPhaseReplay result;
    const HeadlessGame settings(fieldFileBytes);
    if (!settings.loaded()) {
        result.failure.end = ReplayOutcome::End::NotLoaded;
        result.failure.message = settings.loadError();
        return result;
    }
    for (const Microseconds phase : distinctPhases(settings.interval())) {
        ReplayOutcome outcome = replayRoute(fieldFileBytes, route, phase);
        if (outcome.end != ReplayOutcome::End::Won) {
            result.failedPhase = phase;
            result.failure = std::move(outcome);
            // Earlier phases may have won and set this, but it holds only when every phase wins.
            result.wonAtTick = 0;
            return result;
        }
        result.wonAtTick = std::max(result.wonAtTick, outcome.tick);
    }
    result.wins = true;
    return result;
}

// A field file that does not load counts as not winning.
bool winsAtEveryPhase(std::string_view fieldFileBytes, const Route& route) {
    return replayAtEveryPhase(fieldFileBytes, route).wins;
}

}  // namespace kiemurala
