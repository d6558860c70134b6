#pragma once

#include <functional>
#include <string>

#include <QPushButton>

#include "core/system/SystemControlState.h"

namespace nimbrel {

// The audio output picker: a pop-up of the outputs that always shows the output read back from the
// sound server. Picking another output calls `onSelect` and leaves the button showing the old one until
// the service publishes the switch. Its menu draws the current output with its check as chosen (picking it
// does nothing) and dims the outputs that cannot be picked. Names are plain text ("&" shown as it is).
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

private:
    void choose(const std::string& id);

    SelectHandler onSelect_;
    SystemAudioControlState rendered_;
    bool hasRendered_ = false;
};

// The text as a button or menu title shows it literally: "&" marks no mnemonic.
QString literalTitle(const QString& text);

}  // namespace nimbrel
