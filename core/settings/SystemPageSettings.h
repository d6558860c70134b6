#pragma once

#include <tuple>

#include "core/settings/SettingsMember.h"

namespace nimbrel {

// Which blocks the System page of the expanded island shows ("systemPage" inside "appearance").
struct SystemPageSettings {
    bool showsHeadphones = true;
    bool showsStatus = true;
    bool showsTimerPresets = true;

    bool operator==(const SystemPageSettings&) const = default;

    static constexpr auto members() {
        using S = SystemPageSettings;
        return std::tuple{SettingsMember{"showsHeadphones", &S::showsHeadphones},
                          SettingsMember{"showsStatus", &S::showsStatus},
                          SettingsMember{"showsTimerPresets", &S::showsTimerPresets}};
    }
};

}  // namespace nimbrel
