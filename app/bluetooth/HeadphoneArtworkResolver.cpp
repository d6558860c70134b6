/*
 * Maps a headset's name and symbol to an artwork resource by keyword search, and finds the files
 * of that resource. The two texts are normalised, joined and tested from the narrower model to the
 * broader one, because a substring test for the broad name also matches the narrow ones. Posters
 * and videos differ only in their file ending and share one lookup.
 */
#include "app/bluetooth/HeadphoneArtworkResolver.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include <QFileInfo>
#include <QRegularExpression>

#include "app/design/FoldedText.h"

namespace nimbrel::HeadphoneArtworkResolver {
namespace {

using Keywords = std::initializer_list<std::u16string_view>;

// Ties the ending of a resource name to the words that select it. Several words may lead to one
// ending: "pink", "rose" and "red" all give "red".
struct ColourRow {
    std::u16string_view suffix;
    Keywords keywords;
};

// In the order they are tried: "sky blue" is found before "blue".
const std::array<ColourRow, 10> colourRows{{
    {u"space-gray",
     {u"space gray", u"space grey", u"spacegray", u"spacegrey",
      u"\u0441\u0435\u0440\u044B\u0439 \u043A\u043E\u0441\u043C\u043E\u0441"}},
    {u"sky-blue",
     {u"sky blue", u"skyblue", u"\u043D\u0435\u0431\u0435\u0441\u043D\u043E \u0433\u043E\u043B\u0443\u0431"}},
    {u"midnight", {u"midnight", u"\u043F\u043E\u043B\u043D\u043E\u0447"}},
    {u"starlight", {u"starlight", u"\u0441\u0438\u044F\u044E\u0449\u0430\u044F \u0437\u0432\u0435\u0437\u0434\u0430"}},
    {u"orange", {u"orange", u"\u043E\u0440\u0430\u043D\u0436\u0435\u0432"}},
    {u"purple", {u"purple", u"\u0444\u0438\u043E\u043B\u0435\u0442\u043E\u0432"}},
    {u"red", {u"pink", u"rose", u"red", u"\u0440\u043E\u0437\u043E\u0432", u"\u043A\u0440\u0430\u0441\u043D"}},
    {u"silver", {u"silver", u"\u0441\u0435\u0440\u0435\u0431\u0440\u0438\u0441\u0442"}},
    {u"green", {u"green", u"\u0437\u0435\u043B\u0435\u043D", u"\u0437\u0435\u043B\u0451\u043D"}},
    {u"blue", {u"blue", u"\u0441\u0438\u043D\u0438\u0439"}},
}};

// Folds first, because the pattern keeps only lowercase letters and digits, then turns each run of
// other characters into one space and trims the ends: "AirPods Pro (3)" becomes "airpods pro 3".
QString normalized(const QString& text) {
    static const QRegularExpression outsideAlphabet(QStringLiteral("[^a-z0-9\u0430-\u044F\u0451]+"));
    QString spaced = foldedText(text);
    spaced.replace(outsideAlphabet, QStringLiteral(" "));
    return spaced.simplified();
}

// Keywords are compared as they stand, so they must be written in normalised form, lowercase and
// with single spaces; one with a hyphen would not match.
bool containsAny(const QString& text, Keywords keywords) {
    for (const std::u16string_view keyword : keywords) {
        if (text.contains(QStringView(keyword))) return true;
    }
    return false;
}

std::optional<QString> maxColorSuffix(const QString& text) {
    for (const ColourRow& row : colourRows) {
        if (containsAny(text, row.keywords)) return QStringView(row.suffix).toString();
    }
    return std::nullopt;
}

// A directory or a missing path gives no value, which lets artworkFile() try its second place.
std::optional<QString> regularFile(const QString& path) {
    return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
}

// "Headphones/<file>" in the bundle, else "<file>" at its top level.
std::optional<QString> artworkFile(const QString& file, const QDir& bundle) {
    // A file in the folder hides one of the same name at the top level.
    if (auto inFolder = regularFile(bundle.filePath(QStringLiteral("Headphones/") + file))) return inFolder;
    return regularFile(bundle.filePath(file));
}

}  // namespace

std::optional<QString> resourceName(const QString& deviceName, const QString& symbolName) {
    // Either text can identify the model: the name "My headset" with the symbol "airpods.max"
    // gives "my headset airpods max".
    const QString text = normalized(deviceName) + u' ' + normalized(symbolName);
    if (containsAny(text, {u"airpods max", u"airpodsmax"})) {
        // "AirPods Max Sky Blue" gives "airpods-max-sky-blue"; with no known colour word the
        // silver one is used.
        return QStringLiteral("airpods-max-") + maxColorSuffix(text).value_or(QStringLiteral("silver"));
    }
    if (containsAny(text, {u"airpods pro", u"airpodspro"})) {
        if (containsAny(text, {u"airpods pro 3", u"airpodspro 3", u"airpodspro3", u"airpods pro gen3",
                               u"airpodspro gen3", u"airpods pro 3rd"})) {
            return QStringLiteral("airpods-pro-3");
        }
        if (containsAny(text, {u"airpods pro 2", u"airpodspro 2", u"airpodspro2", u"airpods pro gen2",
                               u"airpodspro gen2", u"airpods pro 2nd"})) {
            return QStringLiteral("airpods-pro-2");
        }
        // A Pro of no listed generation ends here, so it does not reach the bare "airpods" test
        // below.
        return QStringLiteral("airpods-pro");
    }
    // Must come before the next test, whose bare "airpods" would also match these names.
    if (containsAny(text, {u"airpods 4", u"airpods4", u"airpods gen4", u"airpods 4th"})) {
        return QStringLiteral("airpods-4");
    }
    // Catches the rest of the family: "AirPods 2", for instance, gets the "airpods-3" artwork.
    if (containsAny(text, {u"airpods 3", u"airpods3", u"airpods gen3", u"airpods 3rd"}) ||
        text.contains(QStringLiteral("airpods"))) {
        return QStringLiteral("airpods-3");
    }
    return std::nullopt;
}

std::optional<QString> posterPath(const QString& resourceName, const QDir& bundle) {
    return artworkFile(resourceName + QStringLiteral("-poster.png"), bundle);
}

std::optional<QString> videoPath(const QString& resourceName, const QDir& bundle) {
    return artworkFile(resourceName + QStringLiteral(".mp4"), bundle);
}

QDir applicationBundle() {
    return QDir(QStringLiteral(":/"));
}

}  // namespace nimbrel::HeadphoneArtworkResolver
