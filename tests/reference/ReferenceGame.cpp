#include "reference/ReferenceGame.h"

#include <algorithm>

namespace kiemurala::reference {

namespace {

// 32-bit integers that wrap, as the window's properties do.
std::int32_t Plus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::string SegmentName(std::int32_t number) {
    return "Pala" + std::to_string(number);
}

// One step along a direction word; any other text moves nothing.
void Step(ReferenceObject* object, const std::string& word) {
    if (word == "oikealle") object->Left = Plus(object->Left, 10);
    if (word == "vasemmalle") object->Left = Plus(object->Left, -10);
    if (word == "ylös") object->Top = Plus(object->Top, -10);
    if (word == "alas") object->Top = Plus(object->Top, 10);
}

}  // namespace

ReferenceGame::ReferenceGame(GamePort& port) : port_(port) {}

// ---------------------------------------------------------------- objects

ReferenceObject* ReferenceGame::create() {
    components_.push_back(std::make_unique<ReferenceObject>());
    return components_.back().get();
}

void ReferenceGame::FreeAt(int index) {
    if (Component(index) == pala1_) pala1_ = nullptr;
    components_.erase(components_.begin() + index);
}

void ReferenceGame::freeObject(const ReferenceObject* object) {
    for (int i = ComponentCount() - 1; i >= 0; --i)
        if (Component(i) == object) {
            FreeAt(i);
            return;
        }
    throw std::logic_error("freeing an object the window does not own");
}

void ReferenceGame::setPicture(ReferenceObject* object, PicturePtr picture) {
    object->picture = std::move(picture);
    if (object->AutoSize && object->picture) {
        object->Width = object->picture->width;
        object->Height = object->picture->height;
    }
}

void ReferenceGame::setAutoSize(ReferenceObject* object) {
    object->AutoSize = true;
    object->Width = object->picture ? object->picture->width : 0;
    object->Height = object->picture ? object->picture->height : 0;
}

void ReferenceGame::setPosition(ReferenceObject* object, std::int32_t left, std::int32_t top) {
    object->Left = left;
    object->Top = top;
}

void ReferenceGame::setName(ReferenceObject* object, const std::string& name) {
    if (object->Name == name) return;
    if (!name.empty())
        for (int i = ComponentCount() - 1; i >= 0; --i)
            if (Component(i)->Name == name)
                throw std::invalid_argument("A component named " + name + " already exists");
    if (object->Name == "Pala1") pala1_ = nullptr;
    object->Name = name;
    if (name == "Pala1") pala1_ = object;
}

void ReferenceGame::LoadPicture(ReferenceObject* object, Sprite sprite) {
    SpriteResult result = port_.readSprite(sprite);
    if (!result.picture) throw ReadError(result.error);
    setPicture(object, std::move(result.picture));
}

ReferenceObject* ReferenceGame::FindByName(const std::string& name) const {
    const int count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Name == name) return Component(i);
    return nullptr;
}

ReferenceObject* ReferenceGame::FindSegment(std::int32_t number) const {
    const std::string name = SegmentName(number);
    const int count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 1)
            if (Component(i)->Name == name) return Component(i);
    return nullptr;
}

bool ReferenceGame::SameCell(const ReferenceObject* a, const ReferenceObject* b) {
    return a->Left == b->Left && a->Top == b->Top;
}

// ---------------------------------------------------------------- game control

void ReferenceGame::FormCreate() {
    state_.Aanet = true;
    state_.Suunta = "oikealle";
    state_.Pituus = 3;
    state_.Kasvu = 0;
    state_.VoiKaantya = true;
}

void ReferenceGame::AloitaPeli(std::int32_t winLength, std::uint32_t intervalMilliseconds) {
    state_.VoittoPituus = winLength;
    port_.setEditorControlsVisible(false);
    port_.setMovementTimerInterval(intervalMilliseconds);
    port_.setBorderVisible(true);
    port_.startMovementTimer();
}

bool ReferenceGame::Kuolema(const std::string& message) {
    if (state_.Pituus < state_.VoittoPituus) {
        port_.setColour(WindowColour::Black);
        if (state_.Aanet) port_.playCue(Cue::Death);
        port_.setCaption(message);
        port_.stopMovementTimer();
        UusiPeli();
        return true;
    }
    return false;
}

void ReferenceGame::Win() {
    port_.setColour(WindowColour::Purple);
    port_.stopMovementTimer();
    port_.showWin();
    UusiPeli();
}

void ReferenceGame::MakeWormSegment(Sprite sprite, std::int32_t left, std::int32_t top, const std::string& name) {
    ReferenceObject* segment = create();
    segment->Tag = 1;
    LoadPicture(segment, sprite);
    setAutoSize(segment);
    segment->Transparent = true;
    segment->Left = left;
    segment->Top = top;
    setName(segment, name);
}

void ReferenceGame::UusiPeli() {
    if (port_.askNewGame() == NewGameAnswer::Cancel) {
        port_.closeWindow();
        return;
    }
    port_.setColour(WindowColour::ButtonFace);
    port_.setCaption("Kiemurala");
    const int count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 1) FreeAt(i);
    MakeWormSegment(Sprite::Head, 40, 20, "Pala1");
    MakeWormSegment(Sprite::Segment, 30, 20, "Pala2");
    MakeWormSegment(Sprite::Segment, 20, 20, "Pala3");
    port_.setEditorControlsVisible(true);
    port_.setBorderVisible(false);
    state_.Suunta = "oikealle";
    state_.Pituus = 3;
    port_.runLoadCommand();
}

// ---------------------------------------------------------------- movement tick

void ReferenceGame::Timer1Timer() {
    try {
        MovementTick();
    } catch (const ReadError& error) {
        port_.showError(error.what());
    }
}

void ReferenceGame::MovementTick() {
    state_.VoiKaantya = true;

    if (state_.Kasvu > 0) {
        ReferenceObject* uusi = create();
        uusi->Tag = 1;
        try {
            LoadPicture(uusi, Sprite::Segment);
        } catch (const ReadError&) {
            // A nameless kind-1 object would count as a segment: it goes again.
            freeObject(uusi);
            throw;
        }
        setAutoSize(uusi);
        uusi->Transparent = true;
        state_.Kasvu = Plus(state_.Kasvu, -1);
        // The new tail's number follows the old tail's, "Pala" + Pituus.
        setName(uusi, SegmentName(Plus(state_.Pituus, 1)));
        state_.Pituus = Plus(state_.Pituus, 1);
    }

    if (state_.Pituus >= 2)
        for (std::int32_t k = state_.Pituus; k >= 2; --k) {
            ReferenceObject* segment = FindSegment(k);
            ReferenceObject* previous = FindSegment(k - 1);
            if (segment == nullptr || previous == nullptr) throw std::logic_error("the worm's chain is broken");
            segment->Left = previous->Left;
            segment->Top = previous->Top;
        }

    if (pala1_ == nullptr) throw std::logic_error("the worm has no head");
    Step(pala1_, state_.Suunta);

    // A death that counts ends the game, and with it this tick.
    const std::string border = "KUOLEMA: Osuit pelialueen reunaan";
    if (std::int64_t{pala1_->Top} < reuna_.Top)
        if (Kuolema(border)) return;
    if (std::int64_t{pala1_->Top} + pala1_->Height > std::int64_t{reuna_.Top} + reuna_.Height)
        if (Kuolema(border)) return;
    if (std::int64_t{pala1_->Left} < reuna_.Left)
        if (Kuolema(border)) return;
    if (std::int64_t{pala1_->Left} + pala1_->Width > std::int64_t{reuna_.Left} + reuna_.Width)
        if (Kuolema(border)) return;

    int count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 1 && Component(i)->Name != "Pala1" && SameCell(Component(i), pala1_))
            if (Kuolema("KUOLEMA: Osuit omaan häntääsi")) return;

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 3 && SameCell(Component(i), pala1_))
            if (Kuolema("KUOLEMA: Osuit tiileen")) return;

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 7 && SameCell(Component(i), pala1_))
            if (Kuolema("KUOLEMA: Osuit ukkoon")) return;

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 4 && SameCell(Component(i), pala1_))
            if (Kuolema("KUOLEMA: Osuit rikkoutuvaan tiileen")) return;

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 2 && SameCell(Component(i), pala1_)) {
            state_.Kasvu = Plus(state_.Kasvu, 1);
            if (state_.Aanet) port_.playCue(Cue::Eat);
            FreeAt(i);
        }

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 8 && SameCell(Component(i), pala1_)) {
            state_.Kasvu = Plus(state_.Kasvu, 3);
            if (state_.Aanet) port_.playCue(Cue::Eat);
            FreeAt(i);
        }

    // Eating a man looks at no further objects, but the tick goes on to the
    // win test and the length display, so that a worm that reached the win
    // length by it still wins.
    count = ComponentCount();
    bool eaten = false;
    for (int i = count - 1; !eaten && i >= 0; --i) {
        const ReferenceObject* M = Component(i);
        bool flags[8] = {false, false, false, false, false, false, false, false};
        for (int j = count - 1; !eaten && j >= 0 && M->Tag == 7; --j) {
            const ReferenceObject* S = Component(j);
            if (S->Tag == 1) {
                if (S->Left == Plus(M->Left, 10) && S->Top == M->Top) flags[0] = true;
                if (S->Left == Plus(M->Left, -10) && S->Top == M->Top) flags[1] = true;
                if (S->Left == M->Left && S->Top == Plus(M->Top, -10)) flags[2] = true;
                if (S->Left == M->Left && S->Top == Plus(M->Top, 10)) flags[3] = true;
                if (S->Left == Plus(M->Left, 10) && S->Top == Plus(M->Top, 10)) flags[4] = true;
                if (S->Left == Plus(M->Left, -10) && S->Top == Plus(M->Top, 10)) flags[5] = true;
                if (S->Left == Plus(M->Left, 10) && S->Top == Plus(M->Top, -10)) flags[6] = true;
                if (S->Left == Plus(M->Left, -10) && S->Top == Plus(M->Top, -10)) flags[7] = true;
            }
            if (flags[0] && flags[1] && flags[2] && flags[3] && flags[4] && flags[5] && flags[6] && flags[7]) {
                if (state_.Aanet) port_.playCue(Cue::Eat);
                state_.Kasvu = Plus(state_.Kasvu, 2);
                FreeAt(i);
                eaten = true;
            }
        }
    }

    if (state_.Pituus == state_.VoittoPituus) Win();

    port_.setLengthText(std::to_string(state_.Pituus) + " / " + std::to_string(state_.VoittoPituus));
}

// ---------------------------------------------------------------- steering and shooting

void ReferenceGame::FormKeyPress(char key) {
    try {
        KeyPress(key);
    } catch (const ReadError& error) {
        port_.showError(error.what());
    }
}

void ReferenceGame::KeyPress(char key) {
    if (!state_.VoiKaantya) return;

    if (key == '6')
        if (state_.Suunta != "vasemmalle") state_.Suunta = "oikealle";
    if (key == '4')
        if (state_.Suunta != "oikealle") state_.Suunta = "vasemmalle";
    if (key == '2')
        if (state_.Suunta != "ylös") state_.Suunta = "alas";
    if (key == '8')
        if (state_.Suunta != "alas") state_.Suunta = "ylös";
    if (key == '8' || key == '6' || key == '2' || key == '4') state_.VoiKaantya = false;

    if (key != '0') return;

    const ReferenceObject* hanta = FindByName(SegmentName(state_.Pituus));
    const ReferenceObject* edellinen = FindByName(SegmentName(Plus(state_.Pituus, -1)));
    if (hanta != nullptr && edellinen != nullptr) {
        if (Plus(hanta->Left, 10) == edellinen->Left) state_.AmpumisSuunta = "vasemmalle";
        if (Plus(hanta->Left, -10) == edellinen->Left) state_.AmpumisSuunta = "oikealle";
        if (Plus(hanta->Top, 10) == edellinen->Top) state_.AmpumisSuunta = "ylös";
        if (Plus(hanta->Top, -10) == edellinen->Top) state_.AmpumisSuunta = "alas";
    }

    if (state_.Aanet) port_.playCue(Cue::Shot);

    ReferenceObject* pallo = create();
    LoadPicture(pallo, Sprite::Fireball);
    setAutoSize(pallo);
    pallo->Tag = 5;
    pallo->Transparent = true;
    pallo->HelpKeyword = state_.AmpumisSuunta;

    hanta = FindByName(SegmentName(state_.Pituus));
    if (hanta == nullptr) return;
    if (state_.AmpumisSuunta == "oikealle") {
        pallo->Left = Plus(hanta->Left, 10);
        pallo->Top = hanta->Top;
    }
    if (state_.AmpumisSuunta == "vasemmalle") {
        pallo->Left = Plus(hanta->Left, -10);
        pallo->Top = hanta->Top;
    }
    if (state_.AmpumisSuunta == "ylös") {
        pallo->Left = hanta->Left;
        pallo->Top = Plus(hanta->Top, -10);
    }
    if (state_.AmpumisSuunta == "alas") {
        pallo->Left = hanta->Left;
        pallo->Top = Plus(hanta->Top, 10);
    }
}

// ---------------------------------------------------------------- fireball tick

void ReferenceGame::TuliPalloTimerTimer() {
    try {
        FireballTick();
    } catch (const ReadError& error) {
        port_.showError(error.what());
    }
}

void ReferenceGame::FireballTick() {
    int count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 6) FreeAt(i);

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i) {
        ReferenceObject* pallo = Component(i);
        if (pallo->Tag != 5) continue;
        Step(pallo, pallo->HelpKeyword);
        if (std::int64_t{pallo->Top} < reuna_.Top ||
            std::int64_t{pallo->Top} + pallo->Height > std::int64_t{reuna_.Top} + reuna_.Height ||
            std::int64_t{pallo->Left} < reuna_.Left ||
            std::int64_t{pallo->Left} + pallo->Width > std::int64_t{reuna_.Left} + reuna_.Width)
            FreeAt(i);
    }

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 5)
            for (int j = count - 1; j >= 0; --j)
                if (Component(j)->Tag == 4 && SameCell(Component(i), Component(j))) {
                    LoadPicture(Component(j), Sprite::Explosion);
                    Component(j)->Tag = 6;
                    Component(i)->Tag = 100;
                    Component(i)->Visible = false;
                }

    count = ComponentCount();
    for (int i = count - 1; i >= 0; --i)
        if (Component(i)->Tag == 5)
            for (int j = count - 1; j >= 0; --j)
                if (Component(j)->Tag == 3 && SameCell(Component(i), Component(j))) {
                    LoadPicture(Component(i), Sprite::Explosion);
                    Component(i)->Tag = 6;
                }
}

}  // namespace kiemurala::reference
