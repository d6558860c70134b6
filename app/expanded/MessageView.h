#pragma once

#include "app/expanded/ModuleTextView.h"
#include "app/expanded/ModuleVariant.h"
#include "core/events/MessageContent.h"

namespace nimbrel {

// The module view of a message of the program: its title and, when it has one, its detail (even an
// empty one keeps its line). The message's symbol is the row badge's, not drawn here.
class MessageView : public ModuleTextView {
    Q_OBJECT
public:
    MessageView(const AppearanceModel& appearance, const MessageContent& content, ModuleVariant variant,
                QWidget* parent = nullptr);

    static ModuleText textOf(const MessageContent& content, ModuleVariant variant);
};

}  // namespace nimbrel
