/*
 * Defines the fixture's constructor and destructor out of line, both defaulted.
 */
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"

namespace nimbrel {

ExpandedEnvironmentFixture::ExpandedEnvironmentFixture() = default;

ExpandedEnvironmentFixture::~ExpandedEnvironmentFixture() = default;

}  // namespace nimbrel
