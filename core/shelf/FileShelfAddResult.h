#pragma once

namespace nimbrel {

// The counts of the shelf's last add.
struct FileShelfAddResult {
    // Distinct existing files of the input, those already on the shelf included.
    int acceptedCount = 0;
    // How many of them are on the shelf after the add: at most the shelf's capacity.
    int visibleAcceptedCount = 0;
    // Input entries not accepted: not local files, nothing at the path, or a repeat within the input.
    int rejectedCount = 0;
    // Accepted files that did not fit.
    int overflowCount = 0;
    // Items that were on the shelf, were not added again and fell off its end.
    int displacedCount = 0;

    bool didAddAnything() const { return visibleAcceptedCount > 0; }

    bool operator==(const FileShelfAddResult&) const = default;
};

}  // namespace nimbrel
