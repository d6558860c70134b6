/*
 * Checks how an update error and the errors beneath it are reduced to one result, and where the
 * walk over them stops. Small helpers build errors of three domains; the table cases pass them to
 * classify, while the chain tests call boundedErrorChain and compare the addresses it returns.
 * Those are plain pointers into the errors, so each chain test holds the root in a shared pointer
 * while it reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/updates/UpdateErrorPresentation.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::CaseName;
using testing_support::PrintTo;
using Result = UpdateErrorPresentation::Result;
using ErrorPointer = std::shared_ptr<UpdateFrameworkError>;

ErrorPointer frameworkError(long code, ErrorPointer underlying = {}) {
    return std::make_shared<UpdateFrameworkError>(
        UpdateFrameworkError{std::string(UpdateFrameworkError::frameworkDomain), code, {}, std::move(underlying)});
}

ErrorPointer urlError(long code, ErrorPointer underlying = {}) {
    return std::make_shared<UpdateFrameworkError>(
        UpdateFrameworkError{std::string(UpdateFrameworkError::urlDomain), code, {}, std::move(underlying)});
}

ErrorPointer otherError(ErrorPointer underlying = {}) {
    // The code equals the framework's no-update code on purpose of contrast: a rule that matched
    // 1001 without looking at the domain would fail the cases built on this helper.
    return std::make_shared<UpdateFrameworkError>(UpdateFrameworkError{"OtherDomain", 1001, {}, std::move(underlying)});
}

// `bottom` placed `levels` below an error of another domain.
ErrorPointer nestedBelow(int levels, ErrorPointer bottom) {
    // Each pass wraps the error once more: with 4 levels the returned error is level 0 and the
    // original `bottom` is level 4; with 0 levels `bottom` itself comes back.
    for (int level = 0; level < levels; ++level)
        bottom = otherError(bottom);
    return bottom;
}

struct ClassifyCase {
    const char* name;
    // A function rather than an error, so each case builds its own chain when its test body runs.
    std::function<ErrorPointer()> error;
    Result expected;
};

class ErrorClasses : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ErrorClasses, FollowTheFirstRuleThatHolds) {
    // The temporary shared pointer lives until the classify call has returned, which keeps the
    // whole chain alive meanwhile.
    EXPECT_EQ(UpdateErrorPresentation::classify(*GetParam().error()), GetParam().expected);
}

const Result noUpdate = Result::of(Result::Kind::noUpdate);
const Result cancelled = Result::of(Result::Kind::cancelled);

// The cases fix which rule wins. Verification beats a cancellation or a no-update code on the
// error given, and a cancelled load beats the connection failure above it. No-update counts on the
// error given: one level down, 1001 ends as an installation failure. A verification error is found
// four levels down but not five.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorClasses,
    ::testing::Values(ClassifyCase{"noUpdateGiven", [] { return frameworkError(1001); }, noUpdate},
                      ClassifyCase{"noUpdateOnlyDeeper", [] { return otherError(frameworkError(1001)); },
                                   Result::failedWith(AppUpdateFailure::installation)},
                      ClassifyCase{"cancelledLoadUnderAConnectionFailure",
                                   [] { return frameworkError(2001, urlError(-999)); }, cancelled},
                      ClassifyCase{"cancelledDownload", [] { return frameworkError(4008); }, cancelled},
                      ClassifyCase{"verificationUnderACancellation",
                                   [] {
                                       const ErrorPointer given = urlError(-999);
                                       // The null entry has to be skipped, and the unrelated error
                                       // after it must not end the search, for the third entry to
                                       // be reached.
                                       given->multipleUnderlying = {nullptr, otherError(), frameworkError(3001)};
                                       return given;
                                   },
                                   Result::failedWith(AppUpdateFailure::verification)},
                      ClassifyCase{"verificationBeforeNoUpdate",
                                   [] { return frameworkError(1001, frameworkError(4009)); },
                                   Result::failedWith(AppUpdateFailure::verification)},
                      ClassifyCase{"frameworkConfiguration", [] { return otherError(frameworkError(7)); },
                                   Result::failedWith(AppUpdateFailure::configuration)},
                      ClassifyCase{"anyURLLoadingError", [] { return urlError(-1009); },
                                   Result::failedWith(AppUpdateFailure::connection)},
                      ClassifyCase{"frameworkConnection", [] { return frameworkError(1002); },
                                   Result::failedWith(AppUpdateFailure::connection)},
                      ClassifyCase{"otherFrameworkCode", [] { return frameworkError(4005, frameworkError(8)); },
                                   Result::failedWith(AppUpdateFailure::installation)},
                      ClassifyCase{"verificationFourLevelsDown", [] { return nestedBelow(4, frameworkError(3001)); },
                                   Result::failedWith(AppUpdateFailure::verification)},
                      ClassifyCase{"verificationFiveLevelsDown", [] { return nestedBelow(5, frameworkError(3001)); },
                                   Result::failedWith(AppUpdateFailure::installation)}),
    CaseName{});

TEST(ErrorChainTests, ListsEachErrorOnceEvenInACycle) {
    const ErrorPointer given = frameworkError(2001);
    given->underlying = given;
    EXPECT_EQ(UpdateErrorPresentation::boundedErrorChain(*given).size(), 1U);

    const ErrorPointer shared = urlError(-1);
    // The root now leads to itself once and to `shared` twice, yet the chain holds two entries,
    // the root first.
    given->multipleUnderlying = {shared, shared};
    const std::vector<const UpdateFrameworkError*> expected{given.get(), shared.get()};
    EXPECT_EQ(UpdateErrorPresentation::boundedErrorChain(*given), expected);
    given->underlying.reset();  // frees the cycle
}

TEST(ErrorChainTests, StopsAtSixteenErrorsAndFourLevels) {
    // One single cause plus the forty added below make 42 errors with the root, well over the
    // limit of 16.
    const ErrorPointer given = otherError(otherError());
    for (int i = 0; i < 40; ++i)
        given->multipleUnderlying.push_back(frameworkError(i));
    const std::vector<const UpdateFrameworkError*> wide = UpdateErrorPresentation::boundedErrorChain(*given);
    // Fatal on a mismatch, so the indexing below never runs past a shorter chain.
    ASSERT_EQ(wide.size(), 16U);
    EXPECT_EQ(wide.front(), given.get());
    // The single cause found no room; the several causes were walked from the last one taken.
    EXPECT_EQ(std::count(wide.begin(), wide.end(), given->underlying.get()), 0);
    // The root takes one of the 16 places, leaving 15 for entries 0 to 14; entry 14, the last
    // taken, is visited first.
    EXPECT_EQ(wide[1], given->multipleUnderlying[14].get());

    // Six errors in a line, levels 0 to 5; the chain keeps levels 0 to 4, which makes five.
    const ErrorPointer deep = nestedBelow(5, otherError());
    const std::vector<const UpdateFrameworkError*> chain = UpdateErrorPresentation::boundedErrorChain(*deep);
    ASSERT_EQ(chain.size(), 5U);
    EXPECT_NE(chain.back()->underlying, nullptr);  // the fifth level below is left out
}

}  // namespace
}  // namespace nimbrel
