#include "model/Direction.h"
#include "model/Kind.h"
#include "play/Game.h"
#include "play/HandlerError.h"

namespace kiemurala {

void Game::TuliPalloTimerTimer() {
    reportingFailures(port_, [&] { fireballTick(); });
}

void Game::fireballTick() {
    // Explosions last one tick.
    for (ObjectId id : field_.ofKindNewestFirst(Kind::Explosion)) field_.remove(id);

    // Flight, and the border test after the move.
    for (ObjectId id : field_.ofKindNewestFirst(Kind::Fireball)) {
        const ObjectView ball = field_.view(id);
        const Point moved = Point{ball.Left, ball.Top} + Direction::step(ball.HelpKeyword);
        field_.setPosition(id, moved);
        if (isOutside(reuna_, moved.x, moved.y, ball.Width, ball.Height)) field_.remove(id);
    }

    // A fireball shatters every brick on its cell and is spent.
    for (ObjectId ball : field_.ofKindNewestFirst(Kind::Fireball)) {
        const Point at = field_.position(ball);
        for (ObjectId brick : field_.atNewestFirst(at, Kind::Brick)) {
            PicturePtr explosion = loadSprite(Sprite::Explosion);
            field_.setPicture(brick, std::move(explosion));
            field_.setTag(brick, Kind::Explosion);
            field_.setTag(ball, Kind::SpentFireball);
            field_.setVisible(ball, false);
        }
    }

    // A fireball that is still one bursts on a block; the block stays.
    for (ObjectId ball : field_.ofKindNewestFirst(Kind::Fireball)) {
        const Point at = field_.position(ball);
        for (ObjectId block : field_.atNewestFirst(at, Kind::Block)) {
            (void)block;
            field_.setPicture(ball, loadSprite(Sprite::Explosion));
            field_.setTag(ball, Kind::Explosion);
        }
    }
}

}  // namespace kiemurala
