/*
 * Builds the text by walking the value recursively: containers are laid out here, while scalars
 * and keys go through the library's own dump.
 */
#include "core/settings/PrettyJSONWriter.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace nimbrel {

namespace {

constexpr int indentWidth = 2;

// A scalar as compact JSON text, reusing the library's escaping and shortest round-trip numbers.
void writeScalar(std::string& out, const nlohmann::json& value) {
    // Tested before the dump because the library would write null for such a number without an
    // error.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        throw JSONWriteError("a real number that is not finite cannot be written as JSON");
    }
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void writeLineStart(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth * indentWidth), ' ');
}

void writeValue(std::string& out, const nlohmann::json& value, int depth) {
    if (value.is_object()) {
        // Handled early, as the general path would put a line break between the braces.
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        // The object type keeps its members in a map ordered by key bytes.
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ",";
            first = false;
            writeLineStart(out, depth + 1);
            // Wrapping the key in a JSON value gives it the same quoting and escaping as any
            // string.
            writeScalar(out, nlohmann::json(key));
            out += " : ";
            writeValue(out, member, depth + 1);
        }
        // The closing brace lines up with the line that opened the object, one level above its
        // members.
        writeLineStart(out, depth);
        out += '}';
    } else if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            out += first ? "" : ",";
            first = false;
            writeLineStart(out, depth + 1);
            writeValue(out, element, depth + 1);
        }
        writeLineStart(out, depth);
        out += ']';
    } else {
        writeScalar(out, value);
    }
}

}  // namespace

std::string writePrettyJSON(const nlohmann::json& value) {
    // The text grows in a local string, so a throw part way hands no partial text to the caller.
    std::string out;
    writeValue(out, value, 0);
    return out;
}

}  // namespace nimbrel
