/*
 * Takes the Qt clipboard writer on every run, simulated or not.
 */
#include "platform/ClipboardWriterChooser.h"

#include <memory>

#include "platform/QtClipboardWriter.h"

namespace nimbrel {

ClientChoice<ClipboardWriter> ClientChooser<ClipboardWriter>::choose(ClientSet&) {
    return {std::make_shared<QtClipboardWriter>(), "Qt"};
}

}  // namespace nimbrel
