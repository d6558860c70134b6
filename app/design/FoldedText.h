#pragma once

#include <QString>

namespace nimbrel {

// A name as its case-, accent- and width-blind form, the same in every locale: lower case, full-width
// letters as their plain forms, accents and umlauts gone. The Cyrillic й and ё stay themselves (they are
// letters of their own there, and colour words are spelt with them).
QString foldedText(const QString& name);

}  // namespace nimbrel
