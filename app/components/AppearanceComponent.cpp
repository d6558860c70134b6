/*
 * Ties an appearance model to the program's settings stages and shutdown. The factory builds the
 * model on the system appearance client, and the component holds a share of it and forwards to it.
 */
#include "app/components/AppearanceComponent.h"

#include <memory>
#include <utility>

#include "app/components/ProvidedComponent.h"
#include "app/design/AppearanceModel.h"
#include "platform/appearance/SystemAppearanceClientChooser.h"

namespace nimbrel {

namespace {

class AppearanceComponent final : public AppComponent {
public:
    explicit AppearanceComponent(std::shared_ptr<AppearanceModel> appearance) : appearance_(std::move(appearance)) {}

    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        // The second document is ignored, so the whole section is handed over at each stage,
        // changed or not.
        appearance_->applySettings(document.appearance);
    }
    void shutdown() override { appearance_->stop(); }

private:
    std::shared_ptr<AppearanceModel> appearance_;
};

}  // namespace

ComponentFactory appearanceComponent() {
    return providing<AppearanceModel, AppearanceComponent>([](AppEnvironment& root) {
        return std::make_shared<AppearanceModel>(*root.clients().obtain<SystemAppearanceClient>());
    });
}

}  // namespace nimbrel
