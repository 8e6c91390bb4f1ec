#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/Field.h"
#include "model/Kind.h"
#include "play/Game.h"
#include "reference/ObjectPlan.h"
#include "reference/ReferenceGame.h"
#include "support/FakePort.h"

namespace kiemurala::reference {

// A scripted port whose answers, sprite failures and fireball ticks inside open
// boxes come from its own random stream. Two ports made with the same seed give
// the same answers as long as the games behind them make the same calls.
class ScriptedPort : public testing::FakePort {
public:
    explicit ScriptedPort(std::uint64_t seed) : rng(seed) {
        whileBoxOpen = [this] {
            if (boxDepth >= maxBoxDepth || !fireballTick) return;
            const int ticks = static_cast<int>(rng() % static_cast<std::uint64_t>(maxTicksInBox + 1));
            ++boxDepth;
            for (int i = 0; i < ticks; ++i) {
                ++ticksInBoxes;
                fireballTick();
            }
            --boxDepth;
        };
    }

    std::mt19937_64 rng;
    double spriteFailureRate = 0.0;
    double cancelRate = 0.2;
    int maxTicksInBox = 2;
    int maxBoxDepth = 2;
    std::function<void()> fireballTick;  // the fireball timer of this port's game
    int ticksInBoxes = 0;

    NewGameAnswer askNewGame() override {
        newGameAnswers.push_back(chance(cancelRate) ? NewGameAnswer::Cancel : NewGameAnswer::Retry);
        return FakePort::askNewGame();
    }

    SpriteResult readSprite(Sprite sprite) override {
        if (spriteFailureRate <= 0.0 || !chance(spriteFailureRate)) return FakePort::readSprite(sprite);
        const bool wasMissing = missingSprites.count(sprite) != 0;
        missingSprites.insert(sprite);
        SpriteResult result = FakePort::readSprite(sprite);
        if (!wasMissing) missingSprites.erase(sprite);
        return result;
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }

private:
    int boxDepth = 0;
};

// The fast game and the reference game side by side, each with its own port.
struct DualGame {
    explicit DualGame(std::uint64_t portSeed) : realPort(portSeed), refPort(portSeed) {
        realPort.fireballTick = [this] { real.TuliPalloTimerTimer(); };
        refPort.fireballTick = [this] { ref.TuliPalloTimerTimer(); };
    }
    DualGame(const DualGame&) = delete;
    DualGame& operator=(const DualGame&) = delete;

    ScriptedPort realPort;
    ScriptedPort refPort;
    Game real{realPort};
    ReferenceGame ref{refPort};

    void build(const ObjectPlan& plan) {
        reference::build(real.field(), plan);
        reference::build(ref, plan);
    }
    void FormCreate() {
        real.FormCreate();
        ref.FormCreate();
    }
    void AloitaPeli(std::int32_t winLength, std::uint32_t interval) {
        real.AloitaPeli(winLength, interval);
        ref.AloitaPeli(winLength, interval);
    }
    void Timer1Timer() {
        real.Timer1Timer();
        ref.Timer1Timer();
    }
    void FormKeyPress(char key) {
        real.FormKeyPress(key);
        ref.FormKeyPress(key);
    }
    void TuliPalloTimerTimer() {
        real.TuliPalloTimerTimer();
        ref.TuliPalloTimerTimer();
    }
    template <class Fn>
    void setState(Fn&& fn) {
        fn(real.state());
        fn(ref.state());
    }
};

inline std::string describe(const ObjectView& o) {
    std::ostringstream out;
    out << "{Tag " << o.Tag << ", " << o.Left << "," << o.Top << " " << o.Width << "x" << o.Height << ", Name '"
        << o.Name << "', Visible " << o.Visible << ", HelpKeyword '" << o.HelpKeyword << "', picture "
        << static_cast<const void*>(o.picture->get()) << "}";
    return out.str();
}

inline std::string describe(const ReferenceObject& o) {
    std::ostringstream out;
    out << "{Tag " << o.Tag << ", " << o.Left << "," << o.Top << " " << o.Width << "x" << o.Height << ", Name '"
        << o.Name << "', Visible " << o.Visible << ", HelpKeyword '" << o.HelpKeyword << "', picture "
        << static_cast<const void*>(o.picture.get()) << "}";
    return out.str();
}

inline std::string describe(const GameState& s) {
    std::ostringstream out;
    out << "{VoittoPituus " << s.VoittoPituus << ", VoiKaantya " << s.VoiKaantya << ", Aanet " << s.Aanet
        << ", Suunta '" << s.Suunta << "', AmpumisSuunta '" << s.AmpumisSuunta << "', Pituus " << s.Pituus << ", Kasvu "
        << s.Kasvu << "}";
    return out.str();
}

// The same objects in the same order, the same state, the same calls on the window.
inline ::testing::AssertionResult sameGames(const DualGame& games) {
    std::vector<ObjectView> fast;
    games.real.field().forEach([&](const ObjectView& view) { fast.push_back(view); });
    const auto& slow = games.ref.Components();
    for (std::size_t i = 0; i < std::max(fast.size(), slow.size()); ++i) {
        if (i >= fast.size())
            return ::testing::AssertionFailure() << "object " << i << ": only the reference has " << describe(*slow[i]);
        if (i >= slow.size())
            return ::testing::AssertionFailure() << "object " << i << ": only the game has " << describe(fast[i]);
        const ObjectView& a = fast[i];
        const ReferenceObject& b = *slow[i];
        if (a.Tag != b.Tag || a.Left != b.Left || a.Top != b.Top || a.Width != b.Width || a.Height != b.Height ||
            a.Name != b.Name || a.Visible != b.Visible || a.HelpKeyword != b.HelpKeyword ||
            a.picture->get() != b.picture.get())
            return ::testing::AssertionFailure()
                   << "object " << i << ": game " << describe(a) << " reference " << describe(b);
    }

    const auto headId = games.real.field().head();
    const ReferenceObject* refHead = games.ref.Pala1();
    if (headId.has_value() != (refHead != nullptr))
        return ::testing::AssertionFailure()
               << "head reference: game " << headId.has_value() << " reference " << (refHead != nullptr);

    const GameState& s = games.real.state();
    const GameState& t = games.ref.state();
    if (s.VoittoPituus != t.VoittoPituus || s.VoiKaantya != t.VoiKaantya || s.Aanet != t.Aanet ||
        s.Suunta != t.Suunta || s.AmpumisSuunta != t.AmpumisSuunta || s.Pituus != t.Pituus || s.Kasvu != t.Kasvu)
        return ::testing::AssertionFailure() << "state: game " << describe(s) << " reference " << describe(t);

    const auto& c = games.realPort.calls;
    const auto& d = games.refPort.calls;
    for (std::size_t i = 0; i < std::max(c.size(), d.size()); ++i) {
        const std::string x = i < c.size() ? c[i] : "(nothing)";
        const std::string y = i < d.size() ? d[i] : "(nothing)";
        if (x != y)
            return ::testing::AssertionFailure() << "call " << i << ": game '" << x << "' reference '" << y << "'";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kiemurala::reference
