/*
 * Builds the file shelf's hub with the desktop clients, file access and executors it works on, and
 * ties it to the island. Dropped files enter through a small client that passes them to the hub.
 * In the other direction the hub reports drags leaving the shelf and the end of its open panel,
 * and wire() turns these into calls on the store, the overlay and the navigation. The constructor
 * registers the hub and the drop client, so both can be looked up before wire() runs.
 */
#include "app/components/FileShelfComponent.h"

#include <memory>
#include <utility>

#include "app/components/ShelfAdditionReveal.h"
#include "app/design/HUDNavigationModel.h"
#include "app/overlay/FileShelfClient.h"
#include "app/overlay/OverlayCoordinator.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/QtShelfOpenPanel.h"
#include "app/shell/AppComponent.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/HUDStore.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/shelf/ShelfFileSystem.h"
#include "platform/shelf/ShelfFileTransfer.h"
#include "platform/shelf/ShelfThumbnailGeneratorChooser.h"
#include "platform/shelf/WorkspaceOpeningChooser.h"
#include "platform/workspace/WorkspaceClientChooser.h"

namespace nimbrel {

namespace {

// The shelf's capacity.
constexpr int shelfCapacity = 8;

// The island's drops go to the hub.
class FileShelfDropClient final : public FileShelfClient {
public:
    // Keeps a plain reference, so holding this client does not keep the hub alive.
    explicit FileShelfDropClient(FileShelfHub& hub) : hub_(hub) {}

    void add(const std::vector<std::filesystem::path>& files) override { hub_.add(files); }

private:
    FileShelfHub& hub_;
};

class FileShelfComponent final : public AppComponent {
public:
    // Clients are obtained before the hub is made because the hub's dependencies dereference them.
    // The component keeps the shared pointers, as `applications` is handed over as a raw pointer
    // and carries no ownership.
    explicit FileShelfComponent(AppEnvironment& root)
        : root_(root),
          workspace_(root.clients().obtain<WorkspaceOpening>()),
          applications_(root.clients().obtain<WorkspaceClient>()),
          thumbnails_(root.clients().obtain<ShelfThumbnailGenerator>()),
          hub_(std::make_shared<FileShelfHub>(shelfCapacity,
                                              FileShelfHub::Dependencies{
                                                  .workspace = *workspace_,
                                                  .thumbnailGenerator = *thumbnails_,
                                                  .openPanel = openPanel_,
                                                  .writeFilesToClipboard = &ShelfFileTransfer::copyToClipboard,
                                                  .main = *root.platform().mainExecutor,
                                                  .background = background_,
                                                  .files = files_,
                                                  .clock = *root.platform().wallClock,
                                                  .applications = applications_.get(),
                                                  .ownApplication = std::string(BrandConfig::appName),
                                              })),
          dropClient_(std::make_shared<FileShelfDropClient>(*hub_)) {
        root.registry().provide<FileShelfHub>(hub_);
        root.registry().provide<FileShelfClient>(dropClient_);
    }

    void wire() override {
        // The callback holds the environment through a weak reference and gives up when it is
        // gone, since the hub is shared through the registry and may report a drag late.
        hub_->setOnOutboundDragChange([weakRoot = root_.weakReference()](bool dragging) {
            const auto root = weakRoot.get();
            if (!root) {
                return;
            }
            // The start is marked directly on the store, while the end goes through the overlay
            // coordinator. The coordinator is looked up when the drag ends, so it need not exist
            // yet when this component is wired.
            if (dragging) {
                root->store().beginOutboundDrag();
            } else if (const auto overlay = root->registry().lookup<OverlayCoordinator>()) {
                overlay->endShelfOutboundDrag();
            }
        });
        // The panel's accepted count goes on to the reveal unfiltered, zero included. Navigation
        // is looked up at that moment; without it nothing is revealed.
        hub_->setOnOpenPanelFinished([weakRoot = root_.weakReference()](int accepted) {
            const auto root = weakRoot.get();
            if (!root) return;
            if (const auto navigation = root->registry().lookup<HUDNavigationModel>()) {
                revealShelfAddition(accepted, *navigation, root->store());
            }
        });
    }

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        hub_->setRemovesItemsAfterDragOut(document.general.shelfRemovesItemsAfterDragOut);
    }

private:
    AppEnvironment& root_;
    std::shared_ptr<WorkspaceOpening> workspace_;
    std::shared_ptr<WorkspaceClient> applications_;
    std::shared_ptr<ShelfThumbnailGenerator> thumbnails_;
    QtShelfOpenPanel openPanel_;
    LocalShelfFileSystem files_;
    // Where the hub looks at the files; it finishes its work before the file system above goes.
    SerialThreadExecutor background_;
    // Has to stay below the panel, the file system and the executor. Members are built in the
    // order of their declaration, and the hub is handed those three while it is being made;
    // declared above them, it would receive objects not yet constructed.
    std::shared_ptr<FileShelfHub> hub_;
    std::shared_ptr<FileShelfDropClient> dropClient_;
};

}  // namespace

// The component's constructor does the registering itself, two services in all, so this only makes
// the component and returns it as its base type.
ComponentFactory fileShelfComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        return std::make_shared<FileShelfComponent>(root);
    };
}

}  // namespace nimbrel
