#include "tests/app/design/QtApplication.h"

#include <gtest/gtest.h>

namespace nimbrel::testing {
namespace {

class ApplicationTeardown : public ::testing::Environment {
public:
    void TearDown() override { delete QApplication::instance(); }
};

[[maybe_unused]] ::testing::Environment* const teardown = ::testing::AddGlobalTestEnvironment(new ApplicationTeardown);

}  // namespace
}  // namespace nimbrel::testing
