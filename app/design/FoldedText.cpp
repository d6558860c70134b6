/*
 * Folds a name by compatibility decomposition, which splits accents from their letters and turns
 * full-width forms plain, then drops the non-spacing marks and folds case last.
 */
#include "app/design/FoldedText.h"

namespace nimbrel {
namespace {

// The letters whose marks are part of the letter: й, Й, ё, Ё.
bool keepsItsMark(QChar character) {
    return character == u'\u0439' || character == u'\u0419' || character == u'\u0451' || character == u'\u0401';
}

void appendWithoutMarks(const QString& text, QString& result) {
    for (const QChar character : text.normalized(QString::NormalizationForm_KD)) {
        if (character.category() != QChar::Mark_NonSpacing) result.append(character);
    }
}

}  // namespace

QString foldedText(const QString& name) {
    QString result;
    result.reserve(name.size());
    qsizetype plainFrom = 0;
    // Runs one step past the end to flush the last plain run. "Зелёный" goes through as "Зел", ё,
    // "ны", й and an empty run.
    for (qsizetype index = 0; index <= name.size(); ++index) {
        if (index < name.size() && !keepsItsMark(name[index])) continue;
        appendWithoutMarks(name.sliced(plainFrom, index - plainFrom), result);
        if (index < name.size()) result.append(name[index]);
        plainFrom = index + 1;
    }
    return result.toCaseFolded();
}

}  // namespace nimbrel
