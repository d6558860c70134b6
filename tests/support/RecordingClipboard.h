#pragma once

#include <string>
#include <vector>

#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel::testing_support {

// A clipboard that keeps what was copied, or refuses every copy.
class RecordingClipboard final : public ClipboardWriter {
public:
    bool refuses = false;
    std::vector<std::string> copies;

    bool copyPlainText(const std::string& text) override {
        if (refuses) {
            return false;
        }
        copies.push_back(text);
        return true;
    }
};

}  // namespace nimbrel::testing_support
