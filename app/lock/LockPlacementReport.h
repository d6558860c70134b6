#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/StorageFileNames.h"
#include "core/display/Rect.h"
#include "platform/files/BackgroundFileWriter.h"

namespace nimbrel {

// The lock card's placement report, "lock-space-diagnostics.txt" in the program's state folder: what the
// card's window is to the X server and where it stands on the primary screen, in X11 geometry
// (width x height + offset from the screen's top left corner, in logical pixels). It is written through
// the program's file writer when a presentation places the card otherwise than the report last asked
// for in this run says; a write that fails (the file a named pipe, a device, a folder or a link to
// one) is logged once, and again only after a write succeeded. Main thread only.
class LockPlacementReport {
public:
    static constexpr const char* fileName = StorageFileNames::lockReport;

    LockPlacementReport(const std::filesystem::path& directory, std::shared_ptr<BackgroundFileWriter> writer);

    // The card at `card` on the screen at `screen`, both in global points with the y axis up.
    void record(const Rect& screen, const Rect& card);

    static std::string text(const Rect& screen, const Rect& card);

private:
    std::filesystem::path file_;
    std::shared_ptr<BackgroundFileWriter> writer_;
    BackgroundFileWriter::Outcome outcome_ =
        BackgroundFileWriter::failureLoggedOnce("lock card report could not be written; left as it was");
    // The text last asked to be written; empty before.
    std::string asked_;
};

}  // namespace nimbrel
