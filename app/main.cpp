/*
 * Starts the program: the command line is read first, and the commands that need no window run and
 * give their exit code before any application object is made. Otherwise readCommandLine leaves a
 * field, a code or a replay in Start, and main builds the window and passes that on to it. Each
 * option is described in one place and its value checked in a small reader; conflicts between
 * options are settled in readCommandLine before a command runs. A mistake in usage is told on
 * stderr and ends with UsageError.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "app/AppIdentity.h"
#include "app/CheckCommand.h"
#include "app/FieldCodeCommand.h"
#include "app/FieldFileCommand.h"
#include "app/GenerateCommand.h"
#include "app/SolveCommand.h"
#include "media/DesktopLanguage.h"
#include "media/ReplayFile.h"
#include "ui/Boxes.h"
#include "ui/TForm1.h"
#include "ui/Translation.h"

namespace {

// Without a window manager nothing maximizes a window; then it fills the
// screen's available area itself.
void fillScreenIfNotMaximized(TForm1& form) {
    // The window's own screen comes first, as it need not be the primary one; with no screen at
    // all there is nothing to fill.
    QScreen* screen = form.screen() != nullptr ? form.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // The margins let a window that was maximized around panels pass untouched. On an area of 1920
    // x 1080 the window is resized only if its frame is narrower than 1728 or lower than 864
    // pixels.
    if (form.frameGeometry().width() < area.width() * 9 / 10 || form.frameGeometry().height() < area.height() * 8 / 10)
        form.setGeometry(area);
}

// --- The command line: kiemurala [--zoom N] [KENTTÄ.kmu | KOODI] ----------------

// Exit code of a command line that cannot be run.
constexpr int UsageError = 2;

// The whole window grows by a whole factor, as at a desktop's scale factor.
constexpr int LargestZoom = 4;

// What the window starts with.
struct Start {
    QString field;   // a field file to load once the window is up, or empty
    QString code;    // or a field code to load so
    QString replay;  // a replay to watch once the window is up, or empty
    // Empty when --zoom was not given; main then leaves the scale factor of the environment as it
    // is.
    std::optional<int> zoom;
};

// Qt reads options of its own (-platform offscreen, -style Fusion, -reverse…)
// when the application object is made; they pass here unlisted.
void acceptToolkitOptions(QCommandLineParser& parser) {
    // Makes "-platform" one long option; by default the parser would split it into the single
    // letters p, l, a and so on, and refuse them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These must be declared as taking a value. Otherwise in "-platform offscreen" the word
    // "offscreen" would be left over as a positional argument and be taken for a field file.
    const char* const withValue[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",      "style",
        "stylesheet"};
    const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        // The options still parse, but the game's help lists only its own.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Every option and argument the program takes, in one place.
void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(translation::translated(
        "CommandLine",
        "Kiemurala: matopeli, jossa on oma kenttäeditori.\n"
        "Ilman argumentteja peli alkaa aloituskentästä; annettu kenttätiedosto ladataan alkuun.\n"
        "Kenttäkoodi (KMU1-...) käy kaikkialla, missä kenttätiedostokin: "
        "kiemurala KOODI avaa sen kentän."));
    // Help and version are plain options here, and readCommandLine answers them itself. It calls
    // parse(), which only reports, and not process(), which would exit by itself and needs an
    // application object.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        translation::translated("CommandLine", "Näyttää nämä ohjeet ja lopettaa.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        translation::translated("CommandLine", "Näyttää pelin version ja lopettaa.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("check"), translation::translated("CommandLine",
                                                         "Tarkistaa annetut kenttätiedostot (--check KENTTÄ.kmu...) "
                                                         "ikkunaa avaamatta: voiko ne voittaa, ja mitä "
                                                         "kannattaa korjata.")));
    parser.addOption(QCommandLineOption(QStringLiteral("code"),
                                        translation::translated("CommandLine",
                                                                "Tulostaa annettujen kenttätiedostojen kenttäkoodit "
                                                                "(--code KENTTÄ.kmu...), kunkin omalle rivilleen, "
                                                                "ikkunaa avaamatta.")));
    // The upper limit in the text is filled in from LargestZoom, the same constant readZoom tests,
    // so the help follows when it changes.
    parser.addOption(QCommandLineOption(
        QStringLiteral("zoom"),
        translation::translated("CommandLine",
                                "Suurentaa koko ikkunan N-kertaiseksi (N = 1–%1, oletus 1); kuvat pysyvät terävinä.")
            .arg(LargestZoom),
        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("solve"), translation::translated("CommandLine",
                                                         "Ratkaisee annetut kenttätiedostot (--solve KENTTÄ.kmu...) "
                                                         "ikkunaa avaamatta: voittava reitti, todistus siitä, ettei "
                                                         "kenttää voi voittaa, tai ratkaisematta, jos aika loppuu.")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("replay"),
                           translation::translated("CommandLine",
                                                   "Tallentaa --solve-valitsimen löytämän voittavan reitin "
                                                   "toistoksi (--solve KENTTÄ.kmu --replay TOISTO.kmr), jossa "
                                                   "on mukana kenttä."),
                           translation::translated("CommandLine", "TOISTO")));
    parser.addOption(QCommandLineOption(QStringLiteral("watch"),
                                        translation::translated("CommandLine",
                                                                "Avaa ikkunan ja näyttää toiston esittelynä "
                                                                "(--watch TOISTO.kmr); Esc lopettaa sen."),
                                        translation::translated("CommandLine", "TOISTO")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("time-limit"),
                           translation::translated("CommandLine",
                                                   "Aikaraja sekunteina kullekin kentälle --solve-valitsimen "
                                                   "kanssa (oletus 10)."),
                           translation::translated("CommandLine", "SEK")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("generate"),
                           translation::translated("CommandLine",
                                                   "Luo uuden kentän siemenestä N (--generate N [--grade TASO] "
                                                   "UUSI.kmu), ikkunaa avaamatta; ratkaisija on voittanut "
                                                   "sen. Sama siemen ja taso antavat aina saman kentän."),
                           QStringLiteral("N")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("grade"),
                           translation::translated("CommandLine",
                                                   "Luotavan kentän vaikeustaso --generate-valitsimen kanssa: "
                                                   "helppo, keskitaso tai vaikea (oletus keskitaso)."),
                           translation::translated("CommandLine", "TASO")));
    // Only the window's use of the argument is described here. With --check, --solve and --code
    // the same positional list holds several fields, and with --generate the file to write.
    parser.addPositionalArgument(translation::translated("CommandLine", "KENTTÄ.kmu"),
                                 translation::translated("CommandLine", "Kenttä, joka ladataan alkuun."),
                                 translation::translated("CommandLine", "[KENTTÄ.kmu]"));
    acceptToolkitOptions(parser);
}

// Converts to the local 8-bit encoding that a terminal expects and flushes at once, so the text is
// out before the program goes on or ends.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Only prints; the caller must still return UsageError itself.
void usageError(const QString& message) {
    print(stderr, translation::translated("CommandLine", "kiemurala: %1\nOhjeet: kiemurala --help\n").arg(message));
}

// The zoom factor written as a whole number from 1 to LargestZoom, or none.
std::optional<int> readZoom(const QString& text) {
    // Digits only: no sign, no spaces, no fraction.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    // Nine digits at most, 999999999, fit in an int, so the conversion cannot overflow. Leading
    // zeros are accepted: "02" gives 2, while "0" and "5" fall outside the range.
    const int zoom = text.toInt();
    if (zoom < 1 || zoom > LargestZoom) return std::nullopt;
    return zoom;
}

// --solve FILE... [--time-limit SECONDS]: the exit code.
int solveFields(const QCommandLineParser& parser, const QStringList& fields) {
    if (fields.isEmpty()) {
        usageError(translation::translated("CommandLine", "--solve tarvitsee ainakin yhden kenttätiedoston"));
        return UsageError;
    }
    // The default when --time-limit is absent; the help text of that option names the same 10 and
    // must be changed with it.
    double seconds = 10;
    if (parser.isSet(QStringLiteral("time-limit"))) {
        bool number = false;
        seconds = parser.value(QStringLiteral("time-limit")).toDouble(&number);
        // Written as !(seconds > 0) so that "nan" is refused too, since every comparison with it
        // is false. The upper bound refuses "inf" and keeps the milliseconds small: 1e6 seconds
        // are 1e9 ms, far within 64 bits.
        if (!number || !(seconds > 0) || seconds > 1e6) {
            usageError(translation::translated("CommandLine", "--time-limit: \"%1\" ei ole positiivinen sekuntimäärä")
                           .arg(parser.value(QStringLiteral("time-limit"))));
            return UsageError;
        }
    }
    const QString replay = parser.value(QStringLiteral("replay"));
    // All winning routes would go to the one replay path, so any other count than one is refused
    // before solving starts.
    if (parser.isSet(QStringLiteral("replay")) && fields.size() != 1) {
        usageError(translation::translated("CommandLine", "--replay käy vain yhden kentän kanssa (annettiin %1)")
                       .arg(fields.size()));
        return UsageError;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The cast cuts off what is below a millisecond: 2.5 seconds become 2500 ms.
    return runFieldSolve(fields, std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000)), out, err,
                         replay);
}

// --generate SEED [--grade GRADE] OUT.kmu: the exit code.
int generateField(const QCommandLineParser& parser, const QStringList& files) {
    const QString seedText = parser.value(QStringLiteral("generate"));
    const std::optional<std::uint64_t> seed = readSeed(seedText);
    // readSeed gives none for an empty text, a sign, a space or a number past 64 bits, so from
    // here on *seed holds a value.
    if (!seed) {
        usageError(translation::translated("CommandLine",
                                           "--generate: \"%1\" ei ole siemen (kokonaisluku 0–18446744073709551615)")
                       .arg(seedText));
        return UsageError;
    }
    // The grade when --grade is absent, as its help text says.
    kiemurala::Grade grade = kiemurala::Grade::Keskitaso;
    if (parser.isSet(QStringLiteral("grade"))) {
        const QString word = parser.value(QStringLiteral("grade"));
        const auto chosen = kiemurala::gradeFromWord(word.toStdString());
        if (!chosen) {
            usageError(
                translation::translated("CommandLine", "--grade: \"%1\" ei ole taso (helppo, keskitaso tai vaikea)")
                    .arg(word));
            return UsageError;
        }
        grade = *chosen;
    }
    // Here the positional argument is the output, so exactly one is needed; nothing is generated
    // before this is known.
    if (files.size() != 1) {
        usageError(translation::translated(
                       "CommandLine", "--generate tarvitsee yhden tiedoston, johon kenttä kirjoitetaan (annettiin %1)")
                       .arg(files.size()));
        return UsageError;
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runFieldGenerate(*seed, grade, files.constFirst(), out, err);
}

// Reads the command line before any window exists, so that help, the version
// and mistakes need no display. Gives the exit code when the program ends here;
// otherwise what the window starts with is left in `start`.
std::optional<int> readCommandLine(const QStringList& arguments, Start& start) {
    QCommandLineParser parser;
    describeCommandLine(parser);
    // Parsing fails for an unknown option and also for one that lacks its value. Only the first
    // kind fills the list of unknown names; for the other the parser's own message is shown.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // A one-letter name is shown with one dash and a longer one with two, so x gives "-x" and
        // foo gives "--foo", however it was typed.
        usageError(unknown.isEmpty()
                       ? parser.errorText()
                       : translation::translated("CommandLine", "tuntematon valitsin %1%2")
                             .arg(unknown.constFirst().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                  unknown.constFirst()));
        return UsageError;
    }
    // Answered before the checks below, so that help works even beside options that do not go
    // together.
    if (parser.isSet(QStringLiteral("help"))) {
        // No application object exists yet to name the program in the usage line.
        print(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("kiemurala")));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        // Both values are static and were set by main before this call, so no application object
        // is needed.
        print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        return 0;
    }
    // A bad zoom is refused whatever else is asked. A good one matters only when a window opens,
    // as the other commands return an exit code and main then never uses `start`.
    if (parser.isSet(QStringLiteral("zoom"))) {
        const QString value = parser.value(QStringLiteral("zoom"));
        start.zoom = readZoom(value);
        if (!start.zoom) {
            usageError(translation::translated("CommandLine", "--zoom tarvitsee kokonaisluvun 1–%1 (annettiin \"%2\")")
                           .arg(LargestZoom)
                           .arg(value));
            return UsageError;
        }
    }
    const QStringList fields = parser.positionalArguments();
    const bool solve = parser.isSet(QStringLiteral("solve"));
    // From here the conflicts are sorted out, before a command touches a file. Each test covers
    // pairs the earlier ones left open, so a new command needs adding to the tests of the others.
    if (solve && parser.isSet(QStringLiteral("check"))) {
        usageError(translation::translated("CommandLine", "--check ja --solve eivät käy yhdessä"));
        return UsageError;
    }
    const bool code = parser.isSet(QStringLiteral("code"));
    if (code && (solve || parser.isSet(QStringLiteral("check")) || parser.isSet(QStringLiteral("generate")))) {
        usageError(translation::translated("CommandLine",
                                           "--code ei käy yhdessä valitsimien --check, --solve ja --generate kanssa"));
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("watch")) &&
        (code || solve || parser.isSet(QStringLiteral("check")) || parser.isSet(QStringLiteral("generate")))) {
        usageError(translation::translated(
            "CommandLine", "--watch ei käy yhdessä valitsimien --check, --solve, --generate ja --code kanssa"));
        return UsageError;
    }
    const bool generate = parser.isSet(QStringLiteral("generate"));
    if (generate && (solve || parser.isSet(QStringLiteral("check")))) {
        usageError(
            translation::translated("CommandLine", "--generate ei käy yhdessä valitsimien --check ja --solve kanssa"));
        return UsageError;
    }
    // An option that would have no effect is refused, not passed over; --time-limit and --replay
    // are treated likewise below.
    if (parser.isSet(QStringLiteral("grade")) && !generate) {
        usageError(translation::translated("CommandLine", "--grade käy vain --generate-valitsimen kanssa"));
        return UsageError;
    }
    if (generate) return generateField(parser, fields);
    if (parser.isSet(QStringLiteral("time-limit")) && !solve) {
        usageError(translation::translated("CommandLine", "--time-limit käy vain --solve-valitsimen kanssa"));
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("replay")) && !solve) {
        usageError(translation::translated("CommandLine", "--replay käy vain --solve-valitsimen kanssa"));
        return UsageError;
    }
    if (solve) return solveFields(parser, fields);
    // No test for an empty list here: forEachFieldFile reports it and returns 2, the same value as
    // UsageError.
    if (code) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runFieldCodes(fields, out, err);
    }
    if (parser.isSet(QStringLiteral("check"))) {
        if (fields.isEmpty()) {
            usageError(translation::translated("CommandLine", "--check tarvitsee ainakin yhden kenttätiedoston"));
            return UsageError;
        }
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runFieldCheck(fields, out, err);
    }
    if (parser.isSet(QStringLiteral("watch"))) {
        if (!fields.isEmpty()) {
            usageError(translation::translated("CommandLine", "--watch ei käy yhdessä kenttätiedoston kanssa"));
            return UsageError;
        }
        // Read here, so that a replay that cannot be watched is told without a window.
        const QString replay = parser.value(QStringLiteral("watch"));
        // Only the check is wanted from this reading: the contents are dropped, and the window is
        // given the path.
        const kiemurala::ReplayReading reading = kiemurala::readReplayFile(replay);
        if (!reading.ok()) {
            print(stderr, QStringLiteral("kiemurala: %1: %2\n").arg(replay, translation::ruleText(reading.error)));
            return UsageError;
        }
        start.replay = replay;
        // No exit code means that main goes on to open the window.
        return std::nullopt;
    }
    if (fields.size() > 1) {
        usageError(translation::translated("CommandLine", "anna enintään yksi kenttätiedosto (annettiin %1)")
                       .arg(fields.size()));
        return UsageError;
    }
    // The first argument may only be taken once the list is known not to be empty, hence the test
    // in both branches. An existing file wins over a code of the same spelling, as
    // isFieldCodeArgument looks for the file too. At most one of code, field and replay is thus
    // set.
    if (!fields.isEmpty() && isFieldCodeArgument(fields.constFirst()))
        start.code = fields.constFirst();
    else if (!fields.isEmpty())
        start.field = fields.constFirst();
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Name and version come first because --version prints them from within readCommandLine.
    QCoreApplication::setApplicationName(boxes::ApplicationTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(KIEMURALA_VERSION));
    // Finnish is the game's own language; English only on an English desktop,
    // for the command line's texts too.
    const bool english = kiemurala::desktopWantsEnglish() && translation::useEnglish();
    // Collected by hand, since QCoreApplication::arguments() needs an application object. The
    // program's own name at index 0 must stay in, as the parser skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    Start start;
    // Commands, help and mistakes leave here, before QApplication is made, and so run without a
    // display.
    if (const std::optional<int> exitCode = readCommandLine(arguments, start)) return *exitCode;
    // Qt's own scale factor, read when the application object is made: every
    // position stays in the game's pixels, and pictures grow without smoothing.
    if (start.zoom) qputenv("QT_SCALE_FACTOR", QByteArray::number(*start.zoom));

    // Takes out of argc and argv the options that Qt knows. The parser has already read its own
    // copy of them, which is why acceptToolkitOptions has to list them.
    QApplication app(argc, argv);
    // Repeated now that the application object exists, and only if the desktop asked for English
    // and the first call succeeded.
    if (english) translation::useEnglish();
    QGuiApplication::setDesktopFileName(kiemurala::ApplicationId);
    QApplication::setWindowIcon(kiemurala::applicationIcon());

    TForm1 form;
    // The form reports a failed start through this text, not an exception. It has not been shown
    // yet, so the box gets no parent, and the program ends with 1 without entering the event loop.
    if (!form.startupError().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), form.startupError());
        return 1;
    }
    form.showMaximized();
    // The wait gives a window manager half a second to maximize the window before its size is
    // judged. With the form as context the call is dropped if the form is gone by then, so the
    // captured reference cannot dangle.
    QTimer::singleShot(500, &form, [&form] { fillScreenIfNotMaximized(form); });
    // A field given on the command line loads once the window is up and active, as if chosen in the load dialog.
    if (!start.field.isEmpty()) form.openFieldFile(start.field);
    if (!start.code.isEmpty()) form.openFieldCode(start.code);
    // The replay goes in by its path, already found readable by readCommandLine. At most one of
    // these three calls is made, as Start never has more than one of its texts filled.
    if (!start.replay.isEmpty()) form.watchReplay(start.replay);
    return app.exec();
}
