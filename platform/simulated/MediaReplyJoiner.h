#pragma once

#include <span>
#include <string>

namespace nimbrel {

// Joins the fields of a metadata reply with character 31, the one way every script engine builds a
// record. Characters 30 and 31 inside a field (a title can hold anything) become spaces first, so free
// text can never add a field or shift the fields after it.
std::string joinMediaReply(std::span<const std::string> fields);

}  // namespace nimbrel
