#pragma once

#include <vector>

#include "core/updates/AppUpdateFailure.h"
#include "core/updates/UpdateFrameworkError.h"

namespace nimbrel {

// Sorts the update framework's errors into what the user is told.
namespace UpdateErrorPresentation {

struct Result {
    enum class Kind { failure, noUpdate, cancelled };

    Kind kind = Kind::failure;
    AppUpdateFailure failure = AppUpdateFailure::installation;

    static Result failedWith(AppUpdateFailure reason) { return {Kind::failure, reason}; }
    static Result of(Kind kind) { return {kind}; }

    bool operator==(const Result&) const = default;
};

// The errors `classify` looks at: `error` first, then its causes depth first (several causes before the
// single one), each error once, at most 16 and at most four levels below `error`.
std::vector<const UpdateFrameworkError*> boundedErrorChain(const UpdateFrameworkError& error);

// In this order: a verification failure anywhere in the chain; no update when `error` itself says so;
// a cancelled load or download anywhere; a configuration failure anywhere; a connection failure
// anywhere; an installation failure otherwise.
Result classify(const UpdateFrameworkError& error);

}  // namespace UpdateErrorPresentation

}  // namespace nimbrel
