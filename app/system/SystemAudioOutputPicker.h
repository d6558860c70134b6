#pragma once

#include <functional>
#include <string>

#include <QPushButton>

#include "core/system/SystemControlPolicy.h"
#include "core/system/SystemControlState.h"

namespace nimbrel {

// The audio output picker: a pop-up of the outputs that always shows the output read back from the
// sound server. Picking another output calls `onSelect` and leaves the button and the menu's check on
// the old one until the service publishes the switch. Its menu lists the outputs in the service's order
// and draws the current output with its check as chosen (picking it does nothing) and dims the outputs
// that cannot be picked. Names are plain text ("&" shown as it is).
class SystemAudioOutputPicker final : public QPushButton {
    Q_OBJECT
public:
    using SelectHandler = std::function<void(const std::string& id)>;

    SystemAudioOutputPicker(SelectHandler onSelect, QWidget* parent = nullptr);

    // Rebuilds the menu when the state changed; the title and enabled state follow.
    void present(const SystemAudioControlState& state, const QString& selectedTitle);

    // Room for the whole title as drawn: QPushButton measures it by its advance in whole pixels, which
    // the drawn title (a demi-bold last letter's ink, the advance's fraction) passes by a pixel or two.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Checks the items of the output read back, and only those.
    void showChecks();
    void choose(const std::string& id);

    SelectHandler onSelect_;
    SystemAudioControlState rendered_;
    // The menu built from `rendered_`, an item for each of the pop-up's.
    SystemAudioOutputMenu renderedMenu_;
    bool hasRendered_ = false;
};

// The text as a button or menu title shows it literally: "&" marks no mnemonic.
QString literalTitle(const QString& text);

}  // namespace nimbrel
