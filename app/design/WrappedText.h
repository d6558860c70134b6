#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace nimbrel::WrappedText {

// `text` broken into the lines it takes in `width`: at most `maximumLines` (every line when 0), the
// last of them cut with an ellipsis when text remains. Line breaks of the text count as blanks. Always
// at least one line, maybe empty. With a line limit only as much of a long text is laid out as the
// lines can hold, so a title of any length costs the same.
QStringList lines(QString text, const QFont& font, double width, int maximumLines);

}  // namespace nimbrel::WrappedText
