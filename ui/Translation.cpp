#include "ui/Translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "model/RuleText.h"

namespace translation {

namespace {

constexpr const char* EnglishFile = ":/translations/kiemurala_en.qm";

// The English translation once loaded; it lives as long as the program.
std::unique_ptr<QTranslator>& english() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

bool installed = false;

// The property in which a window keeps its caption in Finnish.
constexpr const char* FinnishCaptionProperty = "kiemuralaFinnishCaption";

const QByteArray& ruleContext() {
    static const QByteArray context(kiemurala::RuleTextContext.data(),
                                    static_cast<qsizetype>(kiemurala::RuleTextContext.size()));
    return context;
}

// A whole rule text translated, or nothing when it has no translation.
std::optional<QString> translatedWhole(const QString& finnish) {
    const QByteArray source = finnish.toUtf8();
    const QString shown = translated(ruleContext().constData(), source.constData());
    if (shown != finnish) return shown;
    return std::nullopt;
}

// `text` matched against `pattern` from its positions on; each %n takes at
// least one character. Fills `arguments` (by number) when it matches.
bool matches(const QString& pattern, qsizetype p, const QString& text, qsizetype t, std::vector<QString>& arguments,
             int depth = 0) {
    if (depth > 16) return false;
    if (p == pattern.size()) return t == text.size();
    const QChar c = pattern[p];
    if (c == u'%' && p + 1 < pattern.size() && pattern[p + 1] >= u'1' && pattern[p + 1] <= u'9') {
        const auto number = static_cast<std::size_t>(pattern[p + 1].unicode() - u'1');
        if (arguments.size() <= number) arguments.resize(number + 1);
        for (qsizetype end = t + 1; end <= text.size(); ++end) {
            arguments[number] = text.mid(t, end - t);
            if (matches(pattern, p + 2, text, end, arguments, depth + 1)) return true;
        }
        return false;
    }
    return t < text.size() && text[t] == c && matches(pattern, p + 1, text, t + 1, arguments, depth);
}

QString shownRuleText(const QString& finnish, int depth) {
    if (const std::optional<QString> whole = translatedWhole(finnish)) return *whole;
    if (depth > 4) return finnish;
    for (const QString& pattern : rulePatterns()) {
        std::vector<QString> arguments;
        if (!matches(pattern, 0, finnish, 0, arguments)) continue;
        const QByteArray source = pattern.toUtf8();
        QString shown = translated(ruleContext().constData(), source.constData());
        if (shown == pattern) return finnish;  // no translation: Finnish as it is
        // A part may be a rule text of its own (a finding inside a solver's answer).
        for (QString& argument : arguments) argument = shownRuleText(argument, depth + 1);
        // Filled in one pass, so that a part's own % signs stay as they are.
        QString filled;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == u'%' && i + 1 < shown.size() && shown[i + 1] >= u'1' && shown[i + 1] <= u'9') {
                const auto number = static_cast<std::size_t>(shown[i + 1].unicode() - u'1');
                if (number < arguments.size()) {
                    filled += arguments[number];
                    ++i;
                    continue;
                }
            }
            filled += shown[i];
        }
        return filled;
    }
    return finnish;
}

}  // namespace

bool useEnglish() {
    if (!english()) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QString::fromLatin1(EnglishFile))) return false;
        english() = std::move(translator);
    }
    if (!installed && QCoreApplication::instance() != nullptr)
        installed = QCoreApplication::installTranslator(english().get());
    return true;
}

void useFinnish() {
    if (installed && QCoreApplication::instance() != nullptr) QCoreApplication::removeTranslator(english().get());
    installed = false;
    english().reset();
}

QString translated(const char* context, const char* finnish) {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::translate(context, finnish);
    if (english()) {
        const QString shown = english()->translate(context, finnish);
        if (!shown.isNull()) return shown;
    }
    return QString::fromUtf8(finnish);
}

QString ruleText(std::string_view finnish) {
    return shownRuleText(QString::fromUtf8(finnish.data(), static_cast<qsizetype>(finnish.size())), 0);
}

void setCaption(QWidget* window, const std::string& finnish) {
    window->setProperty(FinnishCaptionProperty, QString::fromStdString(finnish));
    window->setWindowTitle(ruleText(finnish));
}

std::string finnishCaption(const QWidget* window) {
    const QVariant kept = window->property(FinnishCaptionProperty);
    return (kept.isValid() ? kept.toString() : window->windowTitle()).toStdString();
}

}  // namespace translation
