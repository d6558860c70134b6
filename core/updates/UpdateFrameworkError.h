#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// An error as the update framework reports it: a domain, a code, a description and the errors that
// caused it. Errors are shared, so that one may appear twice in a chain, or even below itself.
struct UpdateFrameworkError {
    // The update framework's own errors.
    static constexpr std::string_view frameworkDomain = "com.nimbrel.updater.framework";
    // The system's URL loading.
    static constexpr std::string_view urlDomain = "NSURLErrorDomain";
    // The driver's refusal of a check that the user did not start (code 1).
    static constexpr std::string_view manualOnlyDomain = "com.nimbrel.updater.manual-only";

    std::string domain;
    long code = 0;
    std::string description{};
    std::shared_ptr<const UpdateFrameworkError> underlying{};
    // Several causes at once; a null entry stands for a value that is not an error.
    std::vector<std::shared_ptr<const UpdateFrameworkError>> multipleUnderlying{};

    bool isManualOnlyRefusal() const { return domain == manualOnlyDomain && code == 1; }
};

}  // namespace nimbrel
