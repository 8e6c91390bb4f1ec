// Records in the window: a game started with "Valmis!" is recorded when it
// ends, before the new-game question; the panel tells the records of the field
// as it stands, a line under the length display tells its best during play,
// and trouble with the database is one line in the panel, never a box.
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "WindowTestSupport.h"
#include "editor/FieldFile.h"
#include "editor/LibraryIndex.h"
#include "editor/LibraryShortest.h"
#include "media/FieldFolders.h"
#include "model/StartingField.h"
#include "records/RecordKey.h"
#include "records/RecordsStore.h"
#include "records/RecordsTestSupport.h"
#include "solve/Replay.h"
#include "solve/Solver.h"
#include "support/SmallFields.h"
#include "ui/CoachFace.h"
#include "ui/FindingsPanel.h"
#include "ui/RecordsFace.h"
#include "ui/RecordsText.h"
#include "ui/ShortestFace.h"
#include "ui/SolverFace.h"

namespace kiemurala::widgets {
namespace {

// Each test program runs with a throw-away home, so this is a fresh database.
QString databasePath() {
    return RecordsStore::defaultPath();
}

// Every game in the database, oldest first, read through a connection of the test's own.
std::vector<GameRecord> recordedGames() {
    std::vector<GameRecord> games;
    // A missing file is answered with an empty list before any connection is opened: SQLite
    // creates the file it is told to open, and the test that expects no database at all would then
    // find one made by the reading itself.
    if (!QFileInfo::exists(databasePath())) return games;
    {
        // The connection and the query live in a block of their own, since Qt wants every object
        // using a connection gone before removeDatabase() is called. The name is free again
        // afterwards, so the function can be polled from waitUntil().
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("face-test"));
        db.setDatabaseName(databasePath());
        // The window may be writing at the same moment. With the timeout the read waits up to a
        // second for the lock instead of failing at once, and it has to be set before open() to
        // take effect.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        QSqlQuery query(db);
        // Before the first game's transaction the file may have no table yet.
        if (db.open() && query.exec(QStringLiteral("SELECT field, started, outcome, ticks, length, win_length,"
                                                   " interval_ms, route FROM games ORDER BY id")))
            while (query.next())
                games.push_back({query.value(0).toString().toStdString(), query.value(1).toString().toStdString(),
                                 query.value(2).toString().toStdString(), query.value(3).toLongLong(),
                                 query.value(4).toInt(), query.value(5).toInt(), query.value(6).toInt(),
                                 query.value(7).toString().toStdString()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("face-test"));
    return games;
}

// The starting field's key with these settings, made apart from the window.
std::string startingFieldKey(std::int32_t winLength, std::int32_t interval) {
    // The key covers the field, the win length and the interval together, so a test must pass the
    // very settings it plays with; the same field with another win length gives another key.
    Field field;
    createStartingField(field);
    return recordKey(field, winLength, interval);
}

// An interval the movement timer never reaches during a test: the test runs the ticks.
constexpr std::int32_t Minute = 60000;

// The tests drive the real window: answers to its modal boxes are scripted first, play is stepped
// by calling the timer's handler, and the result is read both from the panel's lines and from the
// database file.
class RecordsFaceTest : public WindowTest {
protected:
    // Each test may lay a database down before the window opens.
    void SetUp() override {}

    RecordsFace* face() const { return form->records(); }
    QStringList recordLines() const { return form->findingsPanel()->sectionLines(FindingsPanel::Section::Bottom); }
    // Waits for the face's pending work, so that a game still on its way to the database is not
    // taken for one that was never recorded. The result has to be checked by the caller; a timeout
    // only returns false.
    bool settled() const {
        return waitUntil([&] { return face()->settled(); });
    }

    // A win length of 3 wins at the first tick: the win box, then the question.
    void winAtOnce(ModalScript& boxes, QMessageBox::StandardButton answer = QMessageBox::Retry) {
        boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(answer));
        // Only Retry brings a further dialog, which is cancelled to get back to the editor; with
        // another answer a third step would stay unused and finished() would be false.
        if (answer == QMessageBox::Retry) boxes.then(answer::cancelDialog());
        startPlay(3, Minute);
        form->Timer1Timer();
        ASSERT_TRUE(boxes.finished());
        if (answer == QMessageBox::Retry) reactivate();
    }
};

// Win length 19 is out of reach in the few ticks played, so the worm dies at the edge and the
// question is the only box. The database is read from inside that box's callback, which proves the
// order of recording and asking.
TEST_F(RecordsFaceTest, AGameIsRecordedWhenItEndsBeforeTheNewGameQuestionOpens) {
    openWindow();
    const std::string key = startingFieldKey(19, Minute);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    ModalScript boxes(form.get());
    std::vector<GameRecord> whileAsked;
    std::int32_t length = 0;
    boxes.then([&](QWidget* box) {
        // The game is in the database while the question is still open.
        waitUntil([&] { return !recordedGames().empty(); });
        whileAsked = recordedGames();
        // Taken while the question is still open, so it is the length of the game that has just
        // ended.
        length = form->game().state().Pituus;
        answer::click(QMessageBox::Cancel)(box);
    });
    startPlay(19, Minute);
    // Keys typed during play reach the key handler; "5" does nothing in a game and is not kept.
    int ticks = 0;
    for (; ticks < 3; ++ticks) form->Timer1Timer();
    press(Qt::Key_5);
    press(Qt::Key_2);
    // The limit of 100 ticks turns a game that never ends into a failed assertion instead of a
    // hang. The tick is counted before it is run, so the one that ends the game is included.
    while (!boxes.finished() && ticks < 100) {
        ++ticks;
        form->Timer1Timer();
    }
    ASSERT_TRUE(boxes.finished());
    const QDateTime after = QDateTime::currentDateTimeUtc();

    ASSERT_EQ(whileAsked.size(), 1u);
    const GameRecord& game = whileAsked.front();
    EXPECT_EQ(game.field, key);
    // A death has no box of its own: the caption of the new-game question names the cause, and the
    // same text is recorded as the outcome.
    EXPECT_EQ(game.outcome, boxes.seen().front().windowCaption.toStdString());
    EXPECT_EQ(game.outcome, "KUOLEMA: Osuit pelialueen reunaan");
    // The fatal tick counts too. After three ticks to the right, 38 moves down lead from row 2 to
    // row 40 and the 39th goes over the edge, 42 in all.
    EXPECT_EQ(game.ticks, ticks);
    // Three to the right, then down from row 2 past row 40.
    EXPECT_EQ(ticks, 3 + 39);
    EXPECT_EQ(game.length, length);
    EXPECT_EQ(game.winLength, 19);
    EXPECT_EQ(game.intervalMs, Minute);
    EXPECT_EQ(game.route, "3: 2\n");
    const QDateTime started = QDateTime::fromString(QString::fromStdString(game.started), Qt::ISODateWithMs);
    ASSERT_TRUE(started.isValid()) << game.started;
    // A text without its zone mark would be read as local time, and the comparisons with the two
    // UTC times around the game would be off by the zone's offset.
    EXPECT_EQ(started.timeSpec(), Qt::UTC) << game.started;
    EXPECT_GE(started, before.addMSecs(-1));
    EXPECT_LE(started, after);
    EXPECT_TRUE(boxes.unexpected().empty());
}

TEST_F(RecordsFaceTest, AWinIsRecordedAsWonAndThePanelTellsTheFieldsRecords) {
    openWindow();
    ModalScript boxes(form.get());
    winAtOnce(boxes);
    ASSERT_TRUE(settled());
    const std::vector<GameRecord> games = recordedGames();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games.front().outcome, "won");
    EXPECT_EQ(games.front().ticks, 1);
    EXPECT_EQ(games.front().length, 3);
    EXPECT_EQ(games.front().route, "");

    // Back in the editor the field is as it was, with the same settings: its records show.
    EXPECT_EQ(face()->currentKey(), startingFieldKey(3, Minute));
    // Settling covers the recording; the panel's lines are waited for separately, and on a timeout
    // the message shows what the panel held instead.
    ASSERT_TRUE(waitUntil([&] { return recordLines().size() == 2; })) << recordLines().join('|').toStdString();
    EXPECT_EQ(recordLines()[0], QString::fromUtf8("Tällä kentällä 1 peli, 1 voitto"));
    EXPECT_EQ(recordLines()[1], QString::fromUtf8("Paras: 1 tikki eli 1 min 0,0 s (") +
                                    QDateTime::currentDateTime().toString(QStringLiteral("d.M.yyyy")) +
                                    QLatin1Char(')'));
    // Other settings are another field, with no records yet.
    form->SpinEdit1->setValue(4);
    EXPECT_TRUE(recordLines().isEmpty());
    // Both changes of the win length are checked without waiting: the lines must go and come back
    // as soon as the value changes.
    form->SpinEdit1->setValue(3);
    EXPECT_EQ(recordLines().size(), 2);
    EXPECT_TRUE(boxes.unexpected().empty());
}

// Three plays run one after another on the same window: one started past the button, one disowned
// after the button, and one cut off by closing. The single check at the end covers them all, since
// any of them being recorded would create the file.
TEST_F(RecordsFaceTest, PlayThatIsNotAGameAndAGameLeftByClosingAreNotRecorded) {
    openWindow();
    ModalScript boxes(form.get());
    // Such play still wins and shows the usual boxes, so the same three answers are needed as for
    // a real game.
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Retry)).then(answer::cancelDialog());
    // A demonstration starts play by itself.
    form->game().AloitaPeli(3, Minute);
    form->Timer1Timer();
    ASSERT_TRUE(boxes.finished());
    reactivate();

    // Started with "Valmis!", then said not to be a game.
    boxes.then(answer::click(QMessageBox::Ok)).then(answer::click(QMessageBox::Retry)).then(answer::cancelDialog());
    startPlay(3, Minute);
    // Comes after the start and before the winning tick, so a game already begun is dropped; its
    // line under the length display has to vanish at once.
    face()->notAGame();
    EXPECT_FALSE(face()->playLine()->isVisible());
    form->Timer1Timer();
    ASSERT_TRUE(boxes.finished());
    reactivate();

    startPlay(19, Minute);
    for (int tick = 0; tick < 5; ++tick) form->Timer1Timer();
    // Five ticks at win length 19 leave the game unfinished. The window is destroyed before the
    // file is looked for, so that anything written on closing would be seen too.
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(databasePath())) << "a database was made";
}

TEST_F(RecordsFaceTest, UnderTheLengthDisplayTheBestShowsDuringPlayAndSaysWhenAWinBeatsIt) {
    {
        // The store is closed at the end of the block, before the window opens the same file. Of
        // the two games only the won one can be the best; the death in 9 ticks just adds to the
        // number of games.
        RecordsStore store(databasePath());
        ASSERT_EQ(store
                      .write({{startingFieldKey(3, Minute), "2026-12-17T12:00:00.000Z", "won", 2, 3, 3, Minute, ""},
                              {startingFieldKey(3, Minute), "2026-12-17T12:05:00.000Z", "KUOLEMA: Osuit ukkoon", 9, 4,
                               3, Minute, ""}})
                      .status,
                  StoreStatus::Written);
    }
    openWindow();
    // The records were written under the starting field's key for win length 3 and this interval,
    // so the panel finds them only once both boxes hold those values.
    form->SpinEdit1->setValue(3);
    form->SpinEdit2->setValue(Minute);
    ASSERT_TRUE(waitUntil([&] { return recordLines().size() == 2; }));
    EXPECT_EQ(recordLines()[0], QString::fromUtf8("Tällä kentällä 2 peliä, 1 voitto"));
    // The date is the local one of the game's start. Noon UTC falls on the 17th in any zone less
    // than twelve hours ahead.
    EXPECT_EQ(recordLines()[1], QString::fromUtf8("Paras: 2 tikkiä eli 2 min 0,0 s (17.12.2026)"));
    EXPECT_FALSE(face()->playLine()->isVisible());

    ModalScript boxes(form.get());
    QString duringWin;
    QString winText;
    boxes
        .then([&](QWidget* box) {
            // A hidden line is read as an empty string, so a right text that nobody can see fails
            // the comparison as well.
            duringWin = face()->playLine()->isVisible() ? face()->playLine()->text() : QString();
            winText = qobject_cast<QMessageBox*>(box)->text();
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Retry))
        .then(answer::cancelDialog());
    startPlay(3, Minute);
    QLabel* line = face()->playLine();
    // The line may appear a little after play starts, so its visibility is waited for before its
    // text and place are checked.
    ASSERT_TRUE(waitUntil([&] { return line->isVisible(); }));
    EXPECT_EQ(line->text(), QString::fromUtf8("Ennätys: 2 tikkiä eli 2 min 0,0 s"));
    EXPECT_EQ(line->pos(), QPoint(682, 60));
    EXPECT_GE(line->geometry().top(), form->PituusLabel->geometry().bottom());
    // The rectangle covers x from 10 to 669, and the line starts at 682, to the right of it.
    EXPECT_FALSE(line->geometry().intersects(QRect(10, 10, 660, 400)));

    form->Timer1Timer();
    ASSERT_TRUE(boxes.finished());
    // The stored best is 2 ticks and this win took 1, so the line changes while the win box is
    // still open and names the old best; the box itself keeps its usual text.
    EXPECT_EQ(duringWin, QString::fromUtf8("Uusi ennätys: 1 tikki eli 1 min 0,0 s (ennen 2)"));
    EXPECT_EQ(winText, QStringLiteral("Hienoa! Voitit!"));
    reactivate();
    EXPECT_FALSE(line->isVisible()) << "the line shows in play only";
    ASSERT_TRUE(settled());
    // Waits for the new count and not just for two lines, because the old two lines would satisfy
    // that at once.
    ASSERT_TRUE(waitUntil([&] { return recordLines().value(0).contains(QStringLiteral("3 peliä")); }));
    EXPECT_EQ(recordLines()[0], QString::fromUtf8("Tällä kentällä 3 peliä, 2 voittoa"));
    EXPECT_TRUE(recordLines()[1].startsWith(QString::fromUtf8("Paras: 1 tikki eli 1 min 0,0 s (")))
        << recordLines()[1].toStdString();

    // A win as fast as the best does not beat it.
    QString duringSecondWin;
    // The best is now 1 tick and this win also takes 1. Only a strictly faster win is announced,
    // so the line keeps its ordinary wording.
    boxes
        .then([&](QWidget* box) {
            duringSecondWin = line->text();
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Retry))
        .then(answer::cancelDialog());
    startPlay(3, Minute);
    form->Timer1Timer();
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(duringSecondWin, QString::fromUtf8("Ennätys: 1 tikki eli 1 min 0,0 s"));
    EXPECT_TRUE(boxes.unexpected().empty());
}

TEST_F(RecordsFaceTest, ADiskThatCannotBeWrittenIsOneLineInThePanelNeverABox) {
    // A file where the database's folder should be: nothing can be written there, not even by root.
    const QString folder = QFileInfo(databasePath()).absolutePath();
    // Only the parent is made, which leaves the folder's own name free for the blocking file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    openWindow();
    const QString trouble = recordsText::cannotWriteLine();
    // Two games fail in a row to show that the line is not repeated: it is counted after each one
    // and must be there exactly once.
    for (int game = 0; game < 2; ++game) {
        ModalScript boxes(form.get());
        winAtOnce(boxes);
        ASSERT_TRUE(settled());
        EXPECT_TRUE(boxes.unexpected().empty()) << "a box of its own";
        EXPECT_EQ(recordLines().count(trouble), 1) << recordLines().join('|').toStdString();
    }
    // With no database to read there are no records to tell, so the trouble is the panel section's
    // whole content.
    EXPECT_EQ(recordLines(), QStringList{trouble});

    // Room again: the two games kept are written with the next, and the line goes.
    ASSERT_TRUE(QFile::remove(folder));
    ModalScript boxes(form.get());
    winAtOnce(boxes);
    ASSERT_TRUE(settled());
    // The two games that could not be written were held in memory and go in along with the third,
    // which makes 3.
    EXPECT_EQ(recordedGames().size(), 3u);
    ASSERT_TRUE(waitUntil([&] { return !recordLines().contains(trouble); }));
    EXPECT_EQ(recordLines().value(0), QString::fromUtf8("Tällä kentällä 3 peliä, 3 voittoa"));
}

TEST_F(RecordsFaceTest, ADamagedDatabaseIsMovedAsideAndTheGameGoesOn) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
    {
        QFile damaged(databasePath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The text fills 14 times 300, that is 4200 bytes, and does not begin with SQLite's file
        // header. An empty file would not do, since SQLite takes it for a new database.
        damaged.write(QByteArray("ei tietokanta ").repeated(300));
    }
    openWindow();
    ASSERT_TRUE(waitUntil([&] { return !recordLines().isEmpty(); }));
    const QString line = recordLines().constFirst();
    EXPECT_TRUE(
        line.startsWith(QString::fromUtf8("Pelien tietokanta oli vioittunut; se siirrettiin nimelle "
                                          "kiemurala-vioittunut-")))
        << line.toStdString();
    // The rest of the name is not known beforehand, so the folder is searched by pattern; exactly
    // one file may match, and the panel's line must name that very file.
    const QStringList aside = QDir(QFileInfo(databasePath()).absolutePath())
                                  .entryList({QStringLiteral("kiemurala-vioittunut-*.sqlite")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(line.contains(aside.front()));

    ModalScript boxes(form.get());
    winAtOnce(boxes);
    ASSERT_TRUE(settled());
    // The old path is free again after the move, and a new database there holds just the game
    // played since.
    EXPECT_EQ(recordedGames().size(), 1u);
}

// --- After a win: the shortest ---------------------------------------------

// An apple straight ahead of the new game's worm: won by going straight on, or
// later by a way round.
const std::vector<std::string> AppleAhead{"", "SSH.....O"};

// Each pair is a tick count and the key typed once that many ticks have run; 0 means before the
// first one. Pairs are given in rising order of ticks, as play() walks through them.
Route routeOfKeys(std::initializer_list<std::pair<std::int64_t, char>> keys) {
    Route route;
    for (const auto& [tick, key] : keys) route.add(tick, key);
    return route;
}

// Every test first gets a field and its file bytes in place, works out the expected tick counts
// from those bytes without the window, then plays a route through the window and compares the line
// shown in the win box.
class RecordsShortestTest : public RecordsFaceTest {
protected:
    // The field loaded as the load command does, its spin boxes as in the file.
    void load(const std::vector<std::string>& rows, std::int32_t winLength) {
        openSmallField(rows, winLength, Minute);
        ASSERT_TRUE(waitUntil([&] { return form->SpinEdit1->value() == winLength; }));
        // As a save writes it, the editor's worm in it: what the game is kept under.
        bytes_ = FieldFile::write(form->game().field(), winLength, Minute);
        // Proves that the bytes are the ones the window keeps its records under. The tests solve
        // them, replay them and look rows up by their key, so a difference here would make all
        // that compare another field.
        ASSERT_EQ(face()->currentKey(), recordKey(bytes_));
    }
    // Plays `route` from "Valmis!": each step's keys typed right after its movement tick.
    void play(const Route& route, ModalScript& boxes) {
        form->Button1->click();
        std::size_t step = 0;
        // Stops as soon as the scripted boxes are used up, or after 1000 ticks if the game never
        // ends; the callers tell the two apart with finished().
        for (std::int64_t ticks = 0; ticks < 1000 && !boxes.finished(); ++ticks) {
            // The loop moves on only when a step's tick equals the count of ticks run. A step with
            // a tick already passed would never be typed and would hold back all those after it.
            for (; step < route.steps.size() && route.steps[step].tick == ticks; ++step)
                for (const char key : route.steps[step].keys) form->FormKeyPress(key);
            form->Timer1Timer();
        }
    }
    // The tick at which `route` wins the field loaded.
    std::int64_t winsAt(const Route& route) const {
        const ReplayOutcome outcome = replayRoute(bytes_, route, 0);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT can only be used in a function
        // returning void.
        EXPECT_EQ(outcome.end, ReplayOutcome::End::Won);
        return outcome.tick;
    }
    // The line about the shortest win, not the one with the best that playLine() gives during
    // play.
    QLabel* line() const { return face()->shortestLine(); }

    // The field in play as file bytes, with win length and interval. It must be set before
    // winsAt() is called, by load() or by the test itself.
    std::string bytes_;
};

TEST_F(RecordsShortestTest, AfterAWinALineTellsHowItComparesWithTheShortestFoundMeanwhileAndKept) {
    openWindow();
    // The editor's solver does not answer first.
    form->solver()->setPause(600000);
    load(AppleAhead, 4);
    // Solved here with the same options as the background search uses, so the tick count expected
    // in the line is the one that search should find.
    const SolveResult solved = solveField(bytes_, ShortestFace::backgroundOptions());
    ASSERT_EQ(solved.verdict, SolveVerdict::Won);
    ASSERT_TRUE(solved.shortest);
    // Down, right along row 3, and up to the apple: two ticks more than straight on.
    const Route roundabout = routeOfKeys({{0, '2'}, {1, '6'}, {6, '8'}});
    const std::int64_t longer = winsAt(roundabout);
    // If both took the same number of ticks, the line would praise the win as the shortest, and
    // the comparison would not be tested.
    ASSERT_GT(longer, solved.ticks);

    // Played before the editor's solver answered: the line says the solver is at it, then what it found.
    QString atFirst, found;
    QPoint where;
    // The flags start at the value that fails, so a callback that never ran cannot pass for a good
    // result.
    bool coachShown = true;
    bool overField = true;
    ModalScript boxes(form.get());
    boxes
        .then([&](QWidget* box) {
            atFirst = line()->isVisible() ? line()->text() : QString();
            // The search must finish while the win box is still open, and the line must be updated
            // under it; the text is read only after the field is no longer sought.
            ASSERT_TRUE(waitUntil([&] { return !form->shortest()->seeking(recordKey(bytes_)); }, 30000));
            found = line()->text();
            where = line()->pos();
            coachShown = form->coach()->line()->isVisible();
            overField = line()->geometry().intersects(QRect(10, 10, 660, 400));
            answer::click(QMessageBox::Ok)(box);
        })
        .then([&](QWidget* box) {
            EXPECT_EQ(line()->text(), found) << "the line stays while the question is open";
            EXPECT_TRUE(line()->isVisible());
            answer::click(QMessageBox::Retry)(box);
        })
        .then(answer::cancelDialog());
    ASSERT_EQ(form->solver()->answer(), nullptr) << "the editor's solver waits for its pause";
    play(roundabout, boxes);
    ASSERT_TRUE(boxes.finished());
    // Two texts are right: a quick search may have its answer ready before the callback first
    // reads the line.
    EXPECT_TRUE(atFirst == QString::fromUtf8("Voitit %1 tikissä; ratkaisija etsii lyhintä mahdollista…").arg(longer) ||
                atFirst == found)
        << atFirst.toStdString();
    EXPECT_EQ(found, QString::fromUtf8("Voitit %1 tikissä; lyhin mahdollinen on %2.").arg(longer).arg(solved.ticks));
    EXPECT_EQ(where, QPoint(682, 80));
    EXPECT_FALSE(coachShown) << "the coach's line, in the same place during play, is gone once the game is over";
    EXPECT_FALSE(overField);
    reactivate();
    EXPECT_FALSE(line()->isVisible()) << "gone in the editor";

    // Won again the shortest way, on the field loaded again (the game ate its apple): known at once, from what was
    // found.
    const std::string before = bytes_;
    load(AppleAhead, 4);
    // The answer found earlier is looked up by the field's key, so the reloaded field must be the
    // same to the byte.
    ASSERT_EQ(bytes_, before);
    QString second;
    boxes
        .then([&](QWidget* box) {
            // Read at once, without waiting for a search: the answer from the first win must
            // already be at hand.
            second = line()->text();
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Retry))
        .then(answer::cancelDialog());
    play(solved.route, boxes);
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(second, QString::fromUtf8("Voitit %1 tikissä: lyhyemmin ei voi voittaa!").arg(solved.ticks));
    reactivate();
    ASSERT_TRUE(settled());

    // The games are recorded as they always were; the answer kept beside them.
    const std::vector<GameRecord> games = recordedGames();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].ticks, longer);
    EXPECT_EQ(games[1].ticks, solved.ticks);
    testing::RawDatabase raw(databasePath());
    // One element in the list means one row for the field, although it was won twice.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT answer || '|' || ticks FROM shortest WHERE field = '%1'")
                             .arg(QString::fromStdString(recordKey(bytes_)))),
              QStringList{QStringLiteral("shortest|%1").arg(solved.ticks)});

    // A death shows no such line.
    bool shownAtDeath = true;
    // A death brings only the question, so one answer is scripted instead of the win's three.
    boxes.then([&](QWidget* box) {
        shownAtDeath = line()->isVisible();
        answer::click(QMessageBox::Cancel)(box);
    });
    play(routeOfKeys({{0, '8'}}), boxes);
    ASSERT_TRUE(boxes.finished());
    EXPECT_TRUE(boxes.unexpected().empty());
    EXPECT_FALSE(shownAtDeath);
}

TEST_F(RecordsShortestTest, TheEditorsAnswerForTheFieldPlayedIsUsedAndKeptAndNothingIsSearched) {
    openWindow();
    load(AppleAhead, 4);
    ASSERT_TRUE(waitUntil([&] { return form->solver()->answer() != nullptr; }, 30000));
    // Copied, so that the result stays as it was whatever the solver's answer becomes during play.
    const SolveResult editor = *form->solver()->answer();
    ASSERT_TRUE(editor.shortest);
    QString atWin;
    bool searched = true;
    ModalScript boxes(form.get());
    boxes
        .then([&](QWidget* box) {
            atWin = line()->text();
            // Read inside the win box, when a search would have been asked for: nothing may be
            // queued and no run may be alive.
            searched = !form->shortest()->idle() || form->shortest()->runner().runsAlive() != 0;
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Cancel));
    play(editor.route, boxes);
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(atWin, QString::fromUtf8("Voitit %1 tikissä: lyhyemmin ei voi voittaa!").arg(editor.ticks));
    EXPECT_FALSE(searched);
    ASSERT_TRUE(settled());
    testing::RawDatabase raw(databasePath());
    // The stored time limit must be the editor solver's own, which shows that the row was made
    // from the editor's answer.
    EXPECT_EQ(raw.value(QStringLiteral("SELECT answer || '|' || ticks || '|' || time_limit_ms FROM shortest")),
              QStringLiteral("shortest|%1|%2").arg(editor.ticks).arg(SolverFace::TimeLimit.count()));
}

TEST_F(RecordsShortestTest, AFieldJustWonIsSoughtBeforeTheSearchUnderWayWhichGoesOnAfterIt) {
    openWindow();
    form->solver()->setPause(600000);
    // A search of seconds under way: the starting field at the longest win length the check allows.
    const std::string slow = FieldFile::write(form->game().field(), 42, 200);
    form->shortest()->want(recordKey(slow), slow);
    // The slow search has to be under way before the small field is won; otherwise there would be
    // nothing for that field to go ahead of.
    ASSERT_TRUE(waitUntil([&] { return form->shortest()->runner().waiting(); }));
    load(AppleAhead, 4);
    const SolveResult solved = solveField(bytes_, ShortestFace::backgroundOptions());
    ASSERT_EQ(solved.verdict, SolveVerdict::Won);

    QString found;
    bool slowStillSought = false;
    ModalScript boxes(form.get());
    boxes
        .then([&](QWidget* box) {
            EXPECT_TRUE(waitUntil([&] { return !form->shortest()->seeking(recordKey(bytes_)); }, 20000));
            found = line()->text();
            // Read right after the small field is answered. If the slow one is still sought then,
            // the small one did not have to wait for it to finish.
            slowStillSought = form->shortest()->seeking(recordKey(slow));
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Cancel));
    play(solved.route, boxes);
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(found, QString::fromUtf8("Voitit %1 tikissä: lyhyemmin ei voi voittaa!").arg(solved.ticks));
    EXPECT_TRUE(slowStillSought) << "the search it went before waits for its turn";
}

TEST_F(RecordsShortestTest, ALibraryFieldWonByItsRouteIsTheShortestAtOnceAndNothingIsKept) {
    openWindow();
    const LibraryEntry first =
        readLibraryIndex([] {
            QFile index(QDir(sampleFieldsFolder()).filePath(QStringLiteral("kentat.txt")));
            return index.open(QIODevice::ReadOnly) ? index.readAll().toStdString() : std::string();
        }())
            .entries.front();
    const QString path = QDir(sampleFieldsFolder()).filePath(QString::fromStdString(first.file));
    form->openFieldFile(path);
    // Waits until the window has left the starting field; before that, play would run on the wrong
    // one.
    ASSERT_TRUE(waitUntil([&] { return face()->currentKey() != startingFieldKey(19, 200); }));
    // The route is found by the field file's base name, with another ending, in the tools folder
    // beside the test assets.
    QFile routeFile(QStringLiteral(KIEMURALA_TEST_ASSETS "/../tools/fields/") + QFileInfo(path).completeBaseName() +
                    QStringLiteral(".kmr"));
    ASSERT_TRUE(routeFile.open(QIODevice::ReadOnly));
    const RouteReading route = readRoute(routeFile.readAll().toStdString());
    ASSERT_TRUE(route.ok()) << route.error;
    QFile field(path);
    ASSERT_TRUE(field.open(QIODevice::ReadOnly));
    // load() is not used here, so the bytes come straight from the library's file; winsAt()
    // replays the route on them.
    bytes_ = field.readAll().toStdString();
    const std::int64_t ticks = winsAt(route.route);

    QString atWin;
    ModalScript boxes(form.get());
    boxes
        .then([&](QWidget* box) {
            atWin = line()->text();
            answer::click(QMessageBox::Ok)(box);
        })
        .then(answer::click(QMessageBox::Cancel));
    play(route.route, boxes);
    ASSERT_TRUE(boxes.finished());
    EXPECT_EQ(atWin, QString::fromUtf8("Voitit %1 tikissä: lyhyemmin ei voi voittaa!").arg(ticks));
    EXPECT_TRUE(form->shortest()->idle());
    ASSERT_TRUE(settled());
    testing::RawDatabase raw(databasePath());
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM shortest")), 0) << "the library's is shipped, not kept";
    // The game itself is still recorded, so the empty table above is not just a sign that nothing
    // was written.
    EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM games WHERE outcome = 'won'")), 1);
}

struct ShortestLineCase {
    const char* name;
    std::int64_t won;
    ShortestKind kind;
    std::int64_t shortest;
    bool seeking;
    const char* text;
};

TEST(RecordsText, SaysHowAWinComparesWithTheShortest) {
    // When an answer is known, a search under way changes nothing: "one tick" and "as found" have
    // it set and still get the plain comparison. It matters only for the unknown and undecided
    // kinds, which then say that the solver is looking.
    for (const ShortestLineCase& c : {
             ShortestLineCase{"longer than proven", 74, ShortestKind::Shortest, 68, false,
                              "Voitit 74 tikissä; lyhin mahdollinen on 68."},
             ShortestLineCase{"the proven shortest", 68, ShortestKind::Shortest, 68, false,
                              "Voitit 68 tikissä: lyhyemmin ei voi voittaa!"},
             ShortestLineCase{"one tick", 1, ShortestKind::Shortest, 1, true,
                              "Voitit 1 tikissä: lyhyemmin ei voi voittaa!"},
             ShortestLineCase{"longer than found", 170, ShortestKind::Found, 162, false,
                              "Voitit 170 tikissä; ratkaisijan lyhin löydetty reitti on 162, lyhintä mahdollista ei "
                              "tiedetä."},
             ShortestLineCase{"as found", 162, ShortestKind::Found, 162, true,
                              "Voitit 162 tikissä, yhtä lyhyesti kuin ratkaisijan lyhin löydetty reitti."},
             ShortestLineCase{"shorter than found", 150, ShortestKind::Found, 162, false,
                              "Voitit 150 tikissä, lyhyemmin kuin ratkaisijan lyhin löydetty reitti (162)."},
             ShortestLineCase{"sought", 74, ShortestKind::Unknown, 0, true,
                              "Voitit 74 tikissä; ratkaisija etsii lyhintä mahdollista…"},
             ShortestLineCase{"unknown", 74, ShortestKind::Unknown, 0, false,
                              "Voitit 74 tikissä; lyhintä mahdollista ei tiedetä."},
             ShortestLineCase{"undecided", 74, ShortestKind::Undecided, 0, false,
                              "Voitit 74 tikissä; lyhintä mahdollista ei tiedetä."},
             ShortestLineCase{"undecided, sought again", 74, ShortestKind::Undecided, 0, true,
                              "Voitit 74 tikissä; ratkaisija etsii lyhintä mahdollista…"},
         }) {
        FieldShortest shortest = unknownShortest("x");
        shortest.kind = c.kind;
        shortest.ticks = c.shortest;
        // An unknown shortest is passed as a null pointer, while an undecided one is passed as an
        // object whose ticks are 0 and must not appear in the text.
        EXPECT_EQ(recordsText::shortestLine(c.won, c.kind == ShortestKind::Unknown ? nullptr : &shortest, c.seeking),
                  QString::fromUtf8(c.text))
            << c.name;
    }
}

struct DurationCase {
    std::int64_t milliseconds;
    const char* text;
};

TEST(RecordsText, SaysTicksAndTimesInFinnish) {
    // Times are rounded to tenths before minutes are split off: 59949 ms gives 59,9 s, but 59950
    // ms gives 1 min 0,0 s and not 60,0 s. Hours are not used, so 3723400 ms reads as 62 min 3,4
    // s.
    for (const DurationCase& c :
         {DurationCase{0, "0,0 s"}, DurationCase{149, "0,1 s"}, DurationCase{150, "0,2 s"},
          DurationCase{28600, "28,6 s"}, DurationCase{59949, "59,9 s"}, DurationCase{59950, "1 min 0,0 s"},
          DurationCase{123400, "2 min 3,4 s"}, DurationCase{3723400, "62 min 3,4 s"}})
        EXPECT_EQ(recordsText::duration(c.milliseconds), QString::fromUtf8(c.text)) << c.milliseconds;
    EXPECT_EQ(recordsText::ticks(1), QStringLiteral("1 tikki"));
    EXPECT_EQ(recordsText::ticks(143), QString::fromUtf8("143 tikkiä"));
    // Games and wins choose their word form separately: 1 takes the singular, and 0 takes the same
    // form as larger numbers.
    EXPECT_EQ(recordsText::playedLine({"", 1, 0, std::nullopt}), QString::fromUtf8("Tällä kentällä 1 peli, 0 voittoa"));
    EXPECT_EQ(recordsText::playedLine({"", 12, 1, std::nullopt}),
              QString::fromUtf8("Tällä kentällä 12 peliä, 1 voitto"));
    // 143 ticks of 200 ms make 28600 ms, the 28,6 s expected below. The start is kept in UTC, so
    // the expected date is converted to local time as well.
    const BestWin best{143, 200, "2026-12-17T12:27:53.123Z", ""};
    EXPECT_EQ(recordsText::bestLine(best), QString::fromUtf8("Paras: 143 tikkiä eli 28,6 s (") +
                                               QDateTime(QDate(2026, 12, 17), QTime(12, 27, 53), Qt::UTC)
                                                   .toLocalTime()
                                                   .toString(QStringLiteral("d.M.yyyy")) +
                                               QLatin1Char(')'));
    EXPECT_EQ(recordsText::playLine(best), QString::fromUtf8("Ennätys: 143 tikkiä eli 28,6 s"));
    // 120 ticks of 200 ms are 24,0 s. The earlier best is named in brackets, and with a null
    // pointer for it the brackets are left out.
    EXPECT_EQ(recordsText::newBestLine(120, 200, &best),
              QString::fromUtf8("Uusi ennätys: 120 tikkiä eli 24,0 s (ennen 143)"));
    EXPECT_EQ(recordsText::newBestLine(120, 200, nullptr), QString::fromUtf8("Uusi ennätys: 120 tikkiä eli 24,0 s"));
}

}  // namespace
}  // namespace kiemurala::widgets
