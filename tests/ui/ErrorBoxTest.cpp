// A handler that fails shows its error box, and the timers go on meanwhile;
// a failing tick must not start again inside its own box (a Qt timer never
// fires again while its own handler is still running).
#include "WindowTestSupport.h"
#include "model/Kind.h"

namespace kiemurala::widgets {
namespace {

// Holds the first box open for a while, noting how many more boxes tried to
// open meanwhile, then presses OK.
class FirstBoxHeldOpen {
public:
    explicit FirstBoxHeldOpen(ModalScript& boxes) : boxes_(boxes) {
        boxes.then([this](QWidget* box) {
            QTimer::singleShot(700, box, [this, box] {
                nestedWhileOpen = static_cast<int>(boxes_.unexpected().size());
                static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
            });
        });
    }
    int nestedWhileOpen = -1;

private:
    ModalScript& boxes_;
};

TEST_F(WindowTest, AFailingMovementTickOpensOneErrorBoxAtATime) {
    const auto assets = assetsWithout(QStringLiteral("Punainen10x10Pallo.bmp"));
    ScopedAssetFolder folder(assets->path());
    form->game().state().Kasvu = 1;  // the first tick grows, and cannot read the segment sprite

    ModalScript boxes(form.get());
    FirstBoxHeldOpen first(boxes);
    startPlay(19, 20);
    ASSERT_TRUE(waitUntil([&] { return first.nestedWhileOpen >= 0; }, 5000));
    form->Timer1->stop();

    EXPECT_EQ(first.nestedWhileOpen, 0) << "the timer kept ticking into new boxes";
    ASSERT_FALSE(boxes.seen().empty());
    EXPECT_TRUE(boxes.seen().front().text.startsWith(QStringLiteral("Cannot open file")));
    // The failed growth left nothing behind, and the growth is still owed.
    EXPECT_EQ(count(Kind::Segment), 3u);
    EXPECT_EQ(form->game().state().Kasvu, 1);
}

TEST_F(WindowTest, AFailingFireballTickOpensOneErrorBoxAtATime) {
    const auto assets = assetsWithout(QStringLiteral("rajahdys10x10.bmp"));
    ScopedAssetFolder folder(assets->path());
    // A brick right in the path of a fireball fired left out of the starting worm's tail.
    Field& field = form->game().field();
    const ObjectId brick = field.create();
    field.setTag(brick, Kind::Brick);
    field.setPosition(brick, {10, 20});
    field.setAutoSize(brick);
    const ObjectId ball = field.create();
    field.setTag(ball, Kind::Fireball);
    field.setHelpKeyword(ball, "vasemmalle");
    field.setPosition(ball, {20, 20});

    ModalScript boxes(form.get());
    FirstBoxHeldOpen first(boxes);
    ASSERT_TRUE(waitUntil([&] { return first.nestedWhileOpen >= 0; }, 5000));

    EXPECT_EQ(first.nestedWhileOpen, 0) << "the fireball timer kept ticking into new boxes";
    // Still a brick and a fireball: the tick stopped at the unreadable sprite.
    EXPECT_EQ(field.tag(brick), Kind::Brick);
    EXPECT_EQ(field.tag(ball), Kind::Fireball);
}

}  // namespace
}  // namespace kiemurala::widgets
