#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Picture.h"
#include "model/Sprite.h"
#include "play/GamePort.h"
#include "play/GameState.h"

namespace kiemurala::reference {

// One image object of the window, with the properties the rules read and write.
struct ReferenceObject {
    std::int32_t Tag = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 105;  // an image object's size until it is sized to its picture
    std::int32_t Height = 105;
    std::string Name;
    bool Visible = true;
    std::string HelpKeyword;
    PicturePtr picture;
    bool AutoSize = false;
    bool Transparent = false;
};

// What the toolkit raises when a sprite file cannot be read.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's rules written the slow, plain way: one list of objects in
// creation order, and every question answered by walking it from the newest
// object to the oldest. No index, no cache, no cleverness. The fast rules in
// play/ are held against it by the randomized tests; the benchmarks measure both.
class ReferenceGame {
public:
    explicit ReferenceGame(GamePort& port);
    ReferenceGame(const ReferenceGame&) = delete;
    ReferenceGame& operator=(const ReferenceGame&) = delete;

    // The window's list, oldest first.
    const std::vector<std::unique_ptr<ReferenceObject>>& Components() const { return components_; }
    GameState& state() { return state_; }
    const GameState& state() const { return state_; }
    // The window's head reference: the object named "Pala1", or null.
    const ReferenceObject* Pala1() const { return pala1_; }

    // Making and changing objects the way the window's design, the editor and
    // a loaded field do. A new object is appended: it is the newest.
    ReferenceObject* create();
    void freeObject(const ReferenceObject* object);
    void setTag(ReferenceObject* object, std::int32_t tag) { object->Tag = tag; }
    void setPicture(ReferenceObject* object, PicturePtr picture);
    void setAutoSize(ReferenceObject* object);
    void setPosition(ReferenceObject* object, std::int32_t left, std::int32_t top);
    // Names are unique among the window's components; "Pala1" moves the head reference.
    void setName(ReferenceObject* object, const std::string& name);
    void setVisible(ReferenceObject* object, bool visible) { object->Visible = visible; }
    void setHelpKeyword(ReferenceObject* object, const std::string& keyword) { object->HelpKeyword = keyword; }

    void FormCreate();
    void AloitaPeli(std::int32_t winLength, std::uint32_t intervalMilliseconds);
    // True when the death counted and the game is over.
    bool Kuolema(const std::string& message);
    void UusiPeli();

    void Timer1Timer();
    void FormKeyPress(char key);
    void TuliPalloTimerTimer();

private:
    struct Border {
        std::int32_t Left = 10;
        std::int32_t Top = 10;
        std::int32_t Width = 660;
        std::int32_t Height = 400;
    };

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    ReferenceObject* Component(int index) const { return components_[static_cast<std::size_t>(index)].get(); }
    void FreeAt(int index);
    // Reads a sprite file into the object's picture; raises ReadError when it cannot.
    void LoadPicture(ReferenceObject* object, Sprite sprite);
    // The object named so, scanning every component; null when there is none.
    ReferenceObject* FindByName(const std::string& name) const;
    // Segment k, scanning the objects of kind 1.
    ReferenceObject* FindSegment(std::int32_t number) const;
    static bool SameCell(const ReferenceObject* a, const ReferenceObject* b);

    void MovementTick();
    void Win();
    void KeyPress(char key);
    void FireballTick();
    void MakeWormSegment(Sprite sprite, std::int32_t left, std::int32_t top, const std::string& name);

    GamePort& port_;
    std::vector<std::unique_ptr<ReferenceObject>> components_;
    ReferenceObject* pala1_ = nullptr;
    GameState state_;
    Border reuna_;
};

}  // namespace kiemurala::reference
