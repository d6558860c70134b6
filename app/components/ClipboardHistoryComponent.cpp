/*
 * Owns a clipboard history together with the two platform clients it is built on, and publishes it
 * in the registry. Settings stages switch it directly; no source coordinator is involved.
 */
#include "app/components/ClipboardHistoryComponent.h"

#include <memory>
#include <utility>

#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shell/AppComponent.h"
#include "app/shell/AppEnvironment.h"
#include "platform/shelf/ClipboardMonitorChooser.h"
#include "platform/workspace/WorkspaceClientChooser.h"

namespace nimbrel {

namespace {

// The history's length.
constexpr int historyLength = 12;

class ClipboardHistoryComponent final : public AppComponent {
public:
    // The hub is built from the dereferenced clients, so both must be declared, and thus
    // initialised, before it. Keeping them as members holds them alive beside the hub.
    explicit ClipboardHistoryComponent(AppEnvironment& root)
        : root_(root),
          clipboard_(root.clients().obtain<ClipboardMonitor>()),
          workspace_(root.clients().obtain<WorkspaceClient>()),
          hub_(std::make_shared<ClipboardHistoryHub>(historyLength, *clipboard_, *workspace_,
                                                     *root.platform().wallClock)) {
        root.registry().provide<ClipboardHistoryHub>(hub_);
    }

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        // A settings stage that arrives during shutdown must not switch the history on again after
        // it was emptied.
        if (root_.isShuttingDown()) {
            return;
        }
        // Safe mode is read only here, so a change of it takes effect at the next immediate stage.
        hub_->setEnabled(document.sources.clipboardHistoryEnabled && !root_.safeMode().value());
    }

    void shutdown() override { hub_->stopAndClear(); }

private:
    AppEnvironment& root_;
    std::shared_ptr<ClipboardMonitor> clipboard_;
    std::shared_ptr<WorkspaceClient> workspace_;
    std::shared_ptr<ClipboardHistoryHub> hub_;
};

}  // namespace

ComponentFactory clipboardHistoryComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        return std::make_shared<ClipboardHistoryComponent>(root);
    };
}

}  // namespace nimbrel
