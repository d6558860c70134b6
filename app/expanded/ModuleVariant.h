#pragma once

namespace nimbrel {

// The two sizes of every module view: the compact one-line row, and the larger form.
enum class ModuleVariant { row, full };

}  // namespace nimbrel
