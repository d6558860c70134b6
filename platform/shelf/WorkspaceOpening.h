#pragma once

#include <filesystem>
#include <vector>

namespace nimbrel {

// How the shelf opens and reveals files: the desktop's default application and its file manager.
// Nothing here goes through a shell. Main thread only.
class WorkspaceOpening {
public:
    virtual ~WorkspaceOpening() = default;

    // Hands the file to its default application; false when none took it.
    virtual bool open(const std::filesystem::path& file) = 0;
    // Shows the files selected in the file manager, in one window where it can.
    virtual void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) = 0;

protected:
    WorkspaceOpening() = default;
    WorkspaceOpening(const WorkspaceOpening&) = default;
    WorkspaceOpening& operator=(const WorkspaceOpening&) = default;
};

}  // namespace nimbrel
