// The library's shortest wins as the game ships them (assets/tallennukset/
// lyhimmat.txt): one line for every field of the index, each with the ticks
// its route (tools/fields/NAME.kmr) wins at every phase, proven or only found
// as the solver said when it wrote the route, under the key its records are
// kept by. After the routes change, `regenerate_routes` (or
// `regenerate_shortest`) writes the file again.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <string>

#include "editor/LibraryIndex.h"
#include "editor/LibraryShortest.h"
#include "records/RecordKey.h"
#include "solve/Replay.h"

namespace kiemurala {
namespace {

std::string sourceFile(const std::string& path) {
    QFile file(QString::fromStdString(std::string(KIEMURALA_SOURCE_DIR "/") + path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

TEST(LibraryShortestFile, TellsEveryFieldOfTheLibraryAsItsRouteWinsIt) {
    const LibraryIndexReading index =
        readLibraryIndex(sourceFile("assets/tallennukset/" + std::string(LibraryIndexFile)));
    ASSERT_TRUE(index.ok()) << index.error;
    const LibraryShortestReading shortest =
        readLibraryShortest(sourceFile("assets/tallennukset/" + std::string(LibraryShortestFile)));
    ASSERT_TRUE(shortest.ok()) << shortest.error;
    ASSERT_EQ(shortest.entries.size(), index.entries.size()) << "run the target regenerate_shortest";

    int proven = 0;
    for (const LibraryEntry& field : index.entries) {
        SCOPED_TRACE(field.file);
        const auto entry = std::find_if(shortest.entries.begin(), shortest.entries.end(),
                                        [&](const LibraryShortest& e) { return e.file == field.file; });
        ASSERT_NE(entry, shortest.entries.end());
        const std::string bytes = sourceFile("assets/tallennukset/" + field.file);
        EXPECT_EQ(entry->key, recordKey(bytes));

        const std::string stem = std::filesystem::path(field.file).stem().string();
        const std::string routeText = sourceFile("tools/fields/" + stem + ".kmr");
        const RouteReading route = readRoute(routeText);
        ASSERT_TRUE(route.ok()) << route.error;
        const EveryPhaseReplay replay = replayAtEveryPhase(bytes, route.route);
        ASSERT_TRUE(replay.wins);
        EXPECT_EQ(entry->ticks, replay.wonAtTick) << "run the target regenerate_shortest";
        // The route's first line is the solver's verdict as make_routes wrote it.
        const std::string verdict = routeText.substr(0, routeText.find('\n'));
        const bool said = verdict.find("tikissä (lyhin mahdollinen).") != std::string::npos;
        EXPECT_TRUE(said || verdict.find("tikissä (lyhin löydetty).") != std::string::npos) << verdict;
        EXPECT_EQ(entry->proven, said) << verdict;
        proven += entry->proven ? 1 : 0;
    }
    EXPECT_GT(proven, 0);
}

}  // namespace
}  // namespace kiemurala
