#pragma once

namespace nimbrel {

// Tabs of the settings window that other parts of the program open by name.
enum class SettingsTab { sources, updates, permissions, diagnostics };

}  // namespace nimbrel
