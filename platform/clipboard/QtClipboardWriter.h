#pragma once

#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel {

// The system clipboard through Qt: the text as "text/plain" and the origin type beside it, in one
// piece of clipboard data. Needs a QGuiApplication; main thread only.
class QtClipboardWriter final : public ClipboardWriter {
public:
    bool copyPlainText(const std::string& text) override;
};

}  // namespace nimbrel
