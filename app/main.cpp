#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "app/AppIdentity.h"
#include "app/CheckCommand.h"
#include "ui/Boxes.h"
#include "ui/TForm1.h"

namespace {

// Without a window manager nothing maximizes a window; then it fills the
// screen's available area itself.
void fillScreenIfNotMaximized(TForm1& form) {
    QScreen* screen = form.screen() != nullptr ? form.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    if (form.frameGeometry().width() < area.width() * 9 / 10 || form.frameGeometry().height() < area.height() * 8 / 10)
        form.setGeometry(area);
}

// --- The command line: kiemurala [KENTTÄ.kmu] --------------------------------

// Exit code of a command line that cannot be run.
constexpr int UsageError = 2;

// Qt reads options of its own (-platform offscreen, -style Fusion, -reverse…)
// when the application object is made; they pass here unlisted.
void acceptToolkitOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const char* const withValue[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",      "style",
        "stylesheet"};
    const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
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
    parser.setApplicationDescription(
        QString::fromUtf8("Kiemurala: matopeli, jossa on oma kenttäeditori.\n"
                          "Ilman argumentteja peli alkaa aloituskentästä; annettu kenttätiedosto ladataan alkuun."));
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QString::fromUtf8("Näyttää nämä ohjeet ja lopettaa.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QString::fromUtf8("Näyttää pelin version ja lopettaa.")));
    parser.addOption(QCommandLineOption(QStringLiteral("check"),
                                        QString::fromUtf8("Tarkistaa annetut kenttätiedostot (--check KENTTÄ.kmu...) "
                                                          "ikkunaa avaamatta: voiko ne voittaa, ja mitä "
                                                          "kannattaa korjata.")));
    parser.addPositionalArgument(QString::fromUtf8("KENTTÄ.kmu"), QString::fromUtf8("Kenttä, joka ladataan alkuun."),
                                 QString::fromUtf8("[KENTTÄ.kmu]"));
    acceptToolkitOptions(parser);
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void usageError(const QString& message) {
    print(stderr, QString::fromUtf8("kiemurala: %1\nOhjeet: kiemurala --help\n").arg(message));
}

// Reads the command line before any window exists, so that help, the version
// and mistakes need no display. Gives the exit code when the program ends here;
// otherwise the field file to load, if one was given, is left in `field`.
std::optional<int> readCommandLine(const QStringList& arguments, QString& field) {
    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        usageError(unknown.isEmpty()
                       ? parser.errorText()
                       : QString::fromUtf8("tuntematon valitsin %1%2")
                             .arg(unknown.constFirst().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                                  unknown.constFirst()));
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // No application object exists yet to name the program in the usage line.
        print(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("kiemurala")));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        return 0;
    }
    const QStringList fields = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("check"))) {
        if (fields.isEmpty()) {
            usageError(QString::fromUtf8("--check tarvitsee ainakin yhden kenttätiedoston"));
            return UsageError;
        }
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runFieldCheck(fields, out, err);
    }
    if (fields.size() > 1) {
        usageError(QString::fromUtf8("anna enintään yksi kenttätiedosto (annettiin %1)").arg(fields.size()));
        return UsageError;
    }
    if (!fields.isEmpty()) field = fields.constFirst();
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(boxes::ApplicationTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(KIEMURALA_VERSION));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    QString field;
    if (const std::optional<int> exitCode = readCommandLine(arguments, field)) return *exitCode;

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(kiemurala::ApplicationId);
    QApplication::setWindowIcon(kiemurala::applicationIcon());

    TForm1 form;
    if (!form.startupError().isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), form.startupError());
        return 1;
    }
    form.showMaximized();
    QTimer::singleShot(500, &form, [&form] { fillScreenIfNotMaximized(form); });
    // A field given on the command line loads once the window is up and active, as if chosen in the load dialog.
    if (!field.isEmpty()) form.openFieldFile(field);
    return app.exec();
}
