/*
 * Works out from a snapshot of the release check which release the page talks about, whether it
 * may be downloaded, and how its link reaches an opener; nothing is stored between calls.
 */
#include "app/updates/UpdateSettingsPresentation.h"

#include "app/design/NimbrelLocalization.h"
#include "platform/updates/UpdateServiceAddresses.h"

namespace nimbrel {

namespace {

using Phase = UpdateCheckState::Phase;

}  // namespace

std::optional<UpdateRelease> UpdateSettingsPresentation::displayedUpdate() const {
    switch (state.phase) {
    case Phase::updateAvailable:
        return state.release;
    case Phase::upToDate:
        return std::nullopt;
    // Idle, checking and failed come here, so a release found earlier stays on the page while a
    // new check runs or after one fails.
    default:
        return retainedUpdate;
    }
}

bool UpdateSettingsPresentation::canDownload() const {
    if (state.phase == Phase::checking) return false;
    const std::optional<UpdateRelease> displayed = displayedUpdate();
    return displayed && displayed->isCompatibleWith(system);
}

QString AppUpdateSettingsPresentation::actionTitle() const {
    return NimbrelLocalization::text(state.isUnderWay() ? "Show update window" : "Check for Updates…");
}

std::optional<bool> UpdateLinkHandoff::openDownload(const UpdateSettingsPresentation& presentation,
                                                    const std::function<bool(const QUrl&)>& open) {
    // A true answer implies that displayedUpdate() holds a release, which is why the dereference
    // below needs no test of its own.
    if (!presentation.canDownload()) return std::nullopt;
    return open(UpdateService::trustedDownloadURL(QString::fromStdString(presentation.displayedUpdate()->url)));
}

}  // namespace nimbrel
