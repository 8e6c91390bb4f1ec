/*
 * Turns each command-line argument, a file or a field code, into a loaded game and hands it to the
 * caller's callback in the order given. A failure is reported and remembered in the status, but
 * the arguments after it are still processed. The callback gets a reference to a game that is
 * destroyed before the next argument, so it must not keep it.
 */
#include "app/FieldFileCommand.h"

#include <QFileInfo>
#include <memory>

#include "media/FieldCode.h"
#include "media/FieldFiles.h"
#include "ui/Translation.h"

bool isFieldCodeArgument(const QString& argument) {
    return kiemurala::looksLikeFieldCode(argument.toStdString()) && !QFileInfo::exists(argument);
}

// "KMU1-ABCDEFGHIJKLMNOP" becomes "KMU1-ABCDEFGHIJK…"; a code of 16 characters or fewer is shown
// whole.
QString fieldCodeName(const QString& code) {
    // Enough to tell codes apart in a list, short enough for a line.
    constexpr qsizetype Shown = 16;
    const QString trimmed = code.trimmed();
    return trimmed.size() <= Shown ? trimmed : trimmed.left(Shown) + QString::fromUtf8("…");
}

int forEachFieldFile(const QString& option, const QStringList& files, QTextStream& err,
                     const std::function<void(const QString& name, const kiemurala::HeadlessGame& loaded)>& each) {
    if (files.isEmpty()) {
        err << "kiemurala " << option << translation::translated("CommandLine", ": anna vähintään yksi kenttätiedosto.")
            << Qt::endl;
        return 2;
    }
    int status = 0;
    for (const QString& argument : files) {
        QString name = argument;
        std::unique_ptr<kiemurala::HeadlessGame> loaded;
        if (isFieldCodeArgument(argument)) {
            name = fieldCodeName(argument);
            const kiemurala::FieldCodeReading code = kiemurala::decodeFieldCode(argument.toStdString());
            if (!code.ok()) {
                err << name << ": " << translation::ruleText(kiemurala::fieldCodeMessage(code.error)) << Qt::endl;
                status = 2;
                continue;
            }
            loaded = std::make_unique<kiemurala::HeadlessGame>(code.bytes);
        } else {
            loaded = std::make_unique<kiemurala::HeadlessGame>(
                [&](const kiemurala::ChunkReader& take) { return kiemurala::readFieldFile(argument, take); });
        }
        // Both branches meet here: a code that decoded well can still hold bytes that do not load
        // as a field.
        if (!loaded->loaded()) {
            err << name << ": " << translation::ruleText(loaded->loadError()) << Qt::endl;
            status = 2;
            continue;
        }
        each(name, *loaded);
    }
    return status;
}
