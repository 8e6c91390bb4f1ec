#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "play/Game.h"
#include "support/FakePort.h"
#include "support/FieldBuilders.h"

namespace kiemurala::testing {

// A game on an empty field (no starting level), its state as the window's
// creation leaves it, driven through the scripted port.
class GameFixture : public ::testing::Test {
protected:
    FakePort port;
    Game game{port};

    void SetUp() override { game.FormCreate(); }

    Field& field() { return game.field(); }
    GameState& state() { return game.state(); }

    // A worm on the given cells, head first, with the length and heading the game keeps.
    std::vector<ObjectId> worm(const std::vector<Point>& cells, std::string heading) {
        auto ids = layWorm(field(), cells);
        state().Pituus = static_cast<std::int32_t>(cells.size());
        state().Suunta = std::move(heading);
        return ids;
    }

    // Play mode with a win length; the calls made so far are forgotten.
    void play(std::int32_t winLength = 19) {
        game.AloitaPeli(winLength, 200);
        port.calls.clear();
    }

    Point head() { return field().position(field().head().value()); }

    bool called(const std::string& call) const {
        return std::find(port.calls.begin(), port.calls.end(), call) != port.calls.end();
    }

    // The calls whose text starts with `prefix`, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& call : port.calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }

    bool gameOver() const { return called("askNewGame"); }
};

}  // namespace kiemurala::testing
