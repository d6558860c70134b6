#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The program's components in the order they are built, with the root's own steps: what
// AppEnvironment::create is given by the program.
ComponentList productionComponents();

}  // namespace nimbrel
