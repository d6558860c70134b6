#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "app/updates/UpdateSettingsPresentation.h"

namespace nimbrel {

// One row of the Updates page, as the page decides it; the view only paints it and forwards presses.
struct UpdatesPageRow {
    enum class Kind {
        // The status card's head: `text` the headline, `value` the detail, `busy` its progress indicator.
        status,
        // Buttons, by what they run.
        check,
        openWebsite,
        install,
        downloadManually,
        // A caption in the secondary colour (`warning`: in orange), with a symbol when given.
        caption,
        // A label on the left, `value` on the right.
        labelled,
        // The release notes: plain text the user can select.
        notes,
    };

    Kind kind = Kind::caption;
    QString text{};
    QString value{};
    QString symbol{};
    bool enabled = true;
    bool busy = false;
    bool warning = false;

    bool operator==(const UpdatesPageRow&) const = default;
};

struct UpdatesPageSection {
    // Empty for the status card.
    QString header{};
    std::vector<UpdatesPageRow> rows{};

    bool operator==(const UpdatesPageSection&) const = default;
};

// The Updates page's sections and rows for a snapshot of the release check and of the installer, and the
// outcome of the page's last link hand-off (none: nothing to report). `formatDate` renders a date as the
// page shows it.
std::vector<UpdatesPageSection> updatesPageLayout(const UpdateSettingsPresentation& presentation,
                                                  const AppUpdateSettingsPresentation& installer,
                                                  std::optional<bool> downloadLinkOpened,
                                                  const std::function<QString(WallInstant)>& formatDate);

}  // namespace nimbrel
