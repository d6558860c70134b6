#pragma once

#include <string_view>

#include <QVariantMap>

namespace nimbrel {

// Reads the INI form in which earlier versions kept the state file, from its bytes alone (no file of its
// own): the keys of "[General]" as they are and those of any other section as "<section>/<key>", keys'
// escapes ("%XX", "%UXXXX", "\" for "/"), ";" comments, and values with their escapes, quotes and lines
// continued by "\". A value written from bytes ("@ByteArray(…)") is bytes; "@String(…)" and "@@…"
// are text. Text that reads back the same as true, false or a number is that boolean or number, the type
// it was written from; other text stays text. What the state file cannot keep is left out: lists,
// "@Invalid()", other marked values (which no earlier version wrote), and lines that hold no key and value.
class IniFormatReader {
public:
    static QVariantMap valuesIn(std::string_view bytes);
};

}  // namespace nimbrel
