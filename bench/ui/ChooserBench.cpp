// The field chooser with 1,000 fields in the player's folder: how long
// "Kentät..." takes to show the chooser (the pictures still to come), how long
// until every picture is in, and the time to read, check and paint one
// picture. Prints the figures and exits; runs offscreen unless told otherwise.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "media/FieldFolders.h"
#include "ui/ChooserDialog.h"
#include "ui/ChooserFace.h"
#include "ui/FieldPictures.h"
#include "ui/TForm1.h"

namespace {

constexpr int Fields = 1000;

// Fields of the player's own, each a little different: a wall, apples and a man.
void writeFields(const QString& folder) {
    for (int i = 0; i < Fields; ++i) {
        std::vector<std::string> lines(66 * 40);
        for (int row = 1; row <= 40; ++row)
            lines[static_cast<std::size_t>((20 - 1) * 40 + row - 1)] = row % 7 == i % 7 ? "4" : "3";
        for (int k = 0; k < 30; ++k) lines[static_cast<std::size_t>((k * 37 + i * 13) % (66 * 40))] = "2";
        lines[static_cast<std::size_t>((i * 53) % (66 * 40))] = "7";
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        text += std::to_string(10 + i % 30) + "\r\n200\r\n";
        QFile file(QDir(folder).filePath(QStringLiteral("kentta-%1.kmu").arg(i, 4, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The player's folder and settings in a throw-away home.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QString folder = kiemurala::makePlayerFieldsFolder();
    if (folder.isEmpty()) return 1;
    writeFields(folder);

    TForm1 form;
    if (!form.startupError().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(form.startupError()));
        return 1;
    }
    form.showMaximized();
    QApplication::processEvents();

    // Twice: the first time every picture is made, the second time they come from the cache.
    for (const char* round : {"first opening", "second opening (cached)"}) {
        QElapsedTimer clock;
        double shownMs = 0;
        double allMs = 0;
        QTimer::singleShot(0, [&] {
            ChooserDialog* dialog = form.chooser()->dialog();
            shownMs = double(clock.nsecsElapsed()) / 1e6;
            std::size_t wanted = 0;
            for (int i = 0; dialog != nullptr && i < dialog->grid()->count(); ++i)
                if (dialog->grid()->item(i)->flags() & Qt::ItemIsSelectable) ++wanted;
            while (form.chooser()->cachedPictures() < wanted && clock.elapsed() < 120000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            QApplication::processEvents();
            allMs = double(clock.nsecsElapsed()) / 1e6;
            if (dialog != nullptr) dialog->reject();
        });
        clock.start();
        form.chooser()->button()->click();
        std::printf("%s: chooser shown after %.1f ms, all %zu pictures in after %.0f ms\n", round, shownMs,
                    form.chooser()->cachedPictures(), allMs);
    }

    // One picture: reading, checking and painting one field, on this thread.
    std::vector<double> times;
    const QDir own(folder);
    const QStringList names = own.entryList({QStringLiteral("*.kmu")}, QDir::Files, QDir::Name);
    for (int i = 0; i < 200 && i < names.size(); ++i) {
        fieldPictures::Job job;
        job.path = own.filePath(names[i]);
        job.pictureSize = QSize(ChooserDialog::PictureWidth, ChooserDialog::PictureHeight);
        job.background = QColor(240, 240, 240);
        QElapsedTimer clock;
        clock.start();
        const fieldPictures::Summary summary = fieldPictures::make(job);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!summary.readable()) return 1;
    }
    std::printf("one picture: %.2f ms median, %.2f ms at most (%zu pictures)\n", median(times),
                *std::max_element(times.begin(), times.end()), times.size());
    return 0;
}
