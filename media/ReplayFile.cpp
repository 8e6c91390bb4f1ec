/*
 * Writes and reads replays, which are route text with the field's hash and code in comment lines.
 * Writing puts those lines before the caller's comments and leaves the layout to writeRoute.
 * Reading collects the two lines, then decodes the field, compares its hash, parses the route and
 * loads the field on trial, stopping at the first failure. The file reader gathers bounded chunks
 * into one text and passes it to the same checks.
 */
#include "media/ReplayFile.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <tuple>

#include "editor/HeadlessGame.h"
#include "media/FieldCode.h"
#include "media/FieldFiles.h"
#include "model/RuleText.h"

namespace kiemurala {

namespace {

// What is wrong with a replay, in one place for translation.
namespace says {
std::string tooLarge() {
    return fillText(KIEMURALA_TEXT("Rules", "Toistotiedosto on liian suuri (yli %1 MiB)."),
                    {std::to_string(ReplayMaxBytes / (1024 * 1024))});
}
std::string noHash() {
    return KIEMURALA_TEXT("Rules", "Tiedosto ei ole toisto: siitä puuttuu kentän tunniste (rivi \"# sha256: ...\").");
}
std::string noCode() {
    return KIEMURALA_TEXT("Rules", "Tiedosto ei ole toisto: siitä puuttuu kentän koodi (rivi \"# koodi: KMU1-...\").");
}
std::string twice(std::string_view key) {
    return fillText(KIEMURALA_TEXT("Rules", "Toistossa on kaksi riviä \"# %1\"."), {key});
}
std::string badHash() {
    return KIEMURALA_TEXT("Rules", "Toiston kentän tunniste ei ole SHA-256-tiiviste (64 heksadesimaalimerkkiä).");
}
std::string badCode(FieldCodeError error) {
    return fillText(KIEMURALA_TEXT("Rules", "Toiston kenttäkoodia ei voi lukea: %1"), {fieldCodeMessage(error)});
}
std::string otherField() {
    return KIEMURALA_TEXT("Rules",
                          "Toiston kenttä ei vastaa sen tunnistetta (SHA-256): toisto on muuttunut tai vioittunut.");
}
std::string badRoute(const std::string& what) {
    return fillText(KIEMURALA_TEXT("Rules", "Toiston reitti on virheellinen: %1."), {what});
}
std::string notLoaded(const std::string& message) {
    return fillText(KIEMURALA_TEXT("Rules", "Toiston kenttää ei voi ladata: %1"), {message});
}
}  // namespace says

// Lines are split at LF alone, so the CR of a CR LF ending is removed here along with blanks.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isLowerHex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Changes ASCII letters only, so a hash typed in capitals still compares equal to the lowercase
// one from fieldHash.
std::string lowered(std::string_view text) {
    std::string low(text);
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return low;
}

}  // namespace

std::string fieldHash(std::string_view fieldFileBytes) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(fieldFileBytes.data(), static_cast<qsizetype>(fieldFileBytes.size())),
                                 QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

// A further comment must not begin with "sha256:" or "koodi:", since readReplay refuses a second
// line with either key.
std::string writeReplay(std::string_view fieldFileBytes, const Route& route, const std::vector<std::string>& comments) {
    std::vector<std::string> lines{std::string(ReplayHeading),
                                   std::string(ReplayHashKey) + " " + fieldHash(fieldFileBytes),
                                   std::string(ReplayCodeKey) + " " + encodeFieldCode(fieldFileBytes)};
    lines.insert(lines.end(), comments.begin(), comments.end());
    return writeRoute(route, lines);
}

ReplayReading readReplay(std::string_view text) {
    ReplayReading reading;
    // Clears whatever was gathered, so a refused reading carries only its error.
    auto refuse = [&](std::string error) {
        reading = {};
        reading.error = std::move(error);
        return reading;
    };
    if (text.size() > ReplayMaxBytes) return refuse(says::tooLarge());

    // The lines that name the field: "# sha256: ..." and "# koodi: ...", each once.
    std::string_view hash, code;
    // The flags are separate from the values because a key with nothing after it still counts as
    // seen: it is then refused as a bad hash or code, not as a missing line.
    bool hashSeen = false, codeSeen = false;
    for (std::string_view rest = text; !rest.empty();) {
        // On a last line without LF, end is npos: substr then takes all that is left, and rest
        // becomes empty, which ends the loop.
        const auto end = rest.find('\n');
        const std::string_view line = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Route lines are passed over here; readRoute gets the whole text later.
        if (line.empty() || line.front() != '#') continue;
        const std::string_view comment = trimmed(line.substr(1));
        for (auto [key, value, seen] :
             {std::tuple{ReplayHashKey, &hash, &hashSeen}, std::tuple{ReplayCodeKey, &code, &codeSeen}}) {
            if (comment.substr(0, key.size()) != key) continue;
            // The message shows the key without its colon, "sha256" for "sha256:".
            if (*seen) return refuse(says::twice(key.substr(0, key.size() - 1)));
            *seen = true;
            *value = trimmed(comment.substr(key.size()));
        }
    }
    if (!hashSeen) return refuse(says::noHash());
    if (!codeSeen) return refuse(says::noCode());
    const std::string wantedHash = lowered(hash);
    // The length has to be tested as well, since isLowerHex accepts an empty text.
    if (wantedHash.size() != 64 || !isLowerHex(wantedHash)) return refuse(says::badHash());

    FieldCodeReading field = decodeFieldCode(code);
    if (!field.ok()) return refuse(says::badCode(field.error));
    // Hashes the decoded bytes, not the code's text, so the same field compressed differently
    // would still match.
    if (fieldHash(field.bytes) != wantedHash) return refuse(says::otherField());
    RouteReading route = readRoute(text);
    if (!route.ok()) return refuse(says::badRoute(route.error));
    // Loaded here as the demonstration will load it, so that a field that does not load is told now.
    if (const HeadlessGame loaded(field.bytes); !loaded.loaded()) return refuse(says::notLoaded(loaded.loadError()));

    // Filled in only after every check has passed; field.bytes is moved last because the hash and
    // the trial load both needed it.
    reading.fieldBytes = std::move(field.bytes);
    reading.route = std::move(route.route);
    return reading;
}

ReplayReading readReplayFile(const QString& path) {
    std::string text;
    bool tooLarge = false;
    // Stopping early is not an error to readFieldFile, which then returns an empty string, so the
    // flag has to carry the reason out. The size is tested before appending, which keeps text
    // within ReplayMaxBytes.
    const std::string error = readFieldFile(path, [&](std::string_view chunk) {
        if (text.size() + chunk.size() > ReplayMaxBytes) {
            tooLarge = true;
            return false;
        }
        text.append(chunk);
        return true;
    });
    ReplayReading reading;
    if (!error.empty())
        reading.error = error;
    else if (tooLarge)
        reading.error = says::tooLarge();
    else
        reading = readReplay(text);
    return reading;
}

}  // namespace kiemurala
