#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// The failure of writing JSON text: the value holds a real number that is not finite, which JSON
// cannot represent.
class JSONWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON text of `value`, UTF-8, laid out one member or element per line:
//
//   {
//     "list" : [
//       "a",
//       "b"
//     ],
//     "name" : "x"
//   }
//
// Two spaces of indentation per level, " : " between a key and its value, members in ascending order
// of their keys' bytes, empty objects and arrays as {} and [], no line break after the last line.
// Strings that are not valid UTF-8 are written with U+FFFD in place of the bad bytes. Throws
// JSONWriteError for a real number that is not finite.
std::string writePrettyJSON(const nlohmann::json& value);

}  // namespace nimbrel
