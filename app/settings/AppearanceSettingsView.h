#pragma once

#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsPaneEnvironment.h"
#include "app/settings/SettingsPaneRefresh.h"

namespace nimbrel {

// The Appearance tab: accent and animation, the System page's sections, the contrast outline, the
// island's size and the lock-screen card's material. Where the system draws its native material the
// last block only points to the Lock Screen tab; elsewhere it offers the glass tint.
class AppearanceSettingsView : public SettingsForm {
public:
    AppearanceSettingsView(const SettingsPaneEnvironment& environment, bool systemDrawsNativeMaterial,
                           QWidget* parent = nullptr);

private:
    void addSizeBlock(QVBoxLayout& section, SettingsStore& settings);
    void addMaterialBlock(QVBoxLayout& section, const SettingsPaneEnvironment& environment,
                          bool systemDrawsNativeMaterial);

    SettingsPaneRefresh refresh_;
};

}  // namespace nimbrel
