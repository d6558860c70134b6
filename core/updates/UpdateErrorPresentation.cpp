/*
 * Flattens an error and its causes into a bounded list, then tries a fixed series of rules on it;
 * the first that matches decides the result. The rules overlap, so their order is part of the
 * behaviour.
 */
#include "core/updates/UpdateErrorPresentation.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <utility>

namespace nimbrel {

namespace {

constexpr std::size_t chainLimit = 16;
constexpr int deepestLevel = 4;

bool isFrameworkError(const UpdateFrameworkError& error, std::initializer_list<long> codes) {
    return error.domain == UpdateFrameworkError::frameworkDomain &&
           std::find(codes.begin(), codes.end(), error.code) != codes.end();
}

bool isCancellation(const UpdateFrameworkError* error) {
    return (error->domain == UpdateFrameworkError::urlDomain && error->code == -999) ||
           isFrameworkError(*error, {4007, 4008});
}

bool isConnectionFailure(const UpdateFrameworkError* error) {
    // Matches every code of the URL domain, including the -999 that `isCancellation` looks for, so
    // the cancellation rule has to run first.
    return error->domain == UpdateFrameworkError::urlDomain || isFrameworkError(*error, {1002, 2001});
}

bool isConfigurationFailure(const UpdateFrameworkError* error) {
    return error->domain == UpdateFrameworkError::frameworkDomain && error->code >= 1 && error->code <= 7;
}

bool isVerificationFailure(const UpdateFrameworkError* error) {
    return isFrameworkError(*error, {1000, 3000, 3001, 3002, 4006, 4009});
}

}  // namespace

// Walks the causes with an explicit stack of errors and their depths. The result holds plain
// pointers into `error` and what it owns, so it must not outlive `error`.
std::vector<const UpdateFrameworkError*> UpdateErrorPresentation::boundedErrorChain(const UpdateFrameworkError& error) {
    std::vector<std::pair<const UpdateFrameworkError*, int>> stack{{&error, 0}};
    std::unordered_set<const UpdateFrameworkError*> visited;
    std::vector<const UpdateFrameworkError*> chain;
    while (!stack.empty() && chain.size() < chainLimit) {
        const auto [current, depth] = stack.back();
        stack.pop_back();
        // An error reached a second time is skipped, which lists shared causes once and ends a
        // walk through an error that lies below itself.
        if (!visited.insert(current).second) continue;
        chain.push_back(current);
        // An error at the deepest level is still listed, but its causes are not followed.
        if (depth >= deepestLevel) continue;
        // Errors still waiting on the stack count too: with 3 listed and 4 waiting, 9 more may be
        // added. This keeps a very long list of causes from filling the stack.
        const std::size_t room = chainLimit - std::min(chainLimit, chain.size() + stack.size());
        const std::size_t taken = std::min(room, current->multipleUnderlying.size());
        for (std::size_t i = 0; i < taken; ++i) {
            if (const auto& cause = current->multipleUnderlying[i]) stack.emplace_back(cause.get(), depth + 1);
        }
        if (current->underlying && chain.size() + stack.size() < chainLimit) {
            stack.emplace_back(current->underlying.get(), depth + 1);
        }
    }
    return chain;
}

UpdateErrorPresentation::Result UpdateErrorPresentation::classify(const UpdateFrameworkError& error) {
    const std::vector<const UpdateFrameworkError*> chain = boundedErrorChain(error);
    const auto anyIn = [&chain](bool (*rule)(const UpdateFrameworkError*)) {
        return std::any_of(chain.begin(), chain.end(), rule);
    };
    // Comes first so that a chain holding both 3001 and 4007 is reported as a verification failure
    // and not as a cancellation.
    if (anyIn(isVerificationFailure)) return Result::failedWith(AppUpdateFailure::verification);
    // Looks at `error` alone: a 1001 further down the chain does not count, and the later rules
    // decide.
    if (isFrameworkError(error, {1001})) return Result::of(Result::Kind::noUpdate);
    if (anyIn(isCancellation)) return Result::of(Result::Kind::cancelled);
    if (anyIn(isConfigurationFailure)) return Result::failedWith(AppUpdateFailure::configuration);
    if (anyIn(isConnectionFailure)) return Result::failedWith(AppUpdateFailure::connection);
    return Result::failedWith(AppUpdateFailure::installation);
}

}  // namespace nimbrel
