/*
 * Hands out a new Qt clipboard writer under the label "Qt", whatever the client set.
 */
#include "platform/clipboard/ClipboardWriterChooser.h"

#include <memory>

#include "platform/clipboard/QtClipboardWriter.h"

namespace nimbrel {

ClientChoice<ClipboardWriter> ClientChooser<ClipboardWriter>::choose(ClientSet&) {
    return {std::make_shared<QtClipboardWriter>(), "Qt"};
}

}  // namespace nimbrel
