#pragma once

#include <memory>
#include <utility>

#include <QObject>

#include "platform/dbus/DesktopBus.h"

#include "platform/shelf/WorkspaceOpening.h"

namespace nimbrel {

// Opens files with the desktop's default applications (Qt's desktop services) and reveals them through
// the file manager's "ShowItems" call on the session bus (org.freedesktop.FileManager1), opening their
// folders where no file manager answers, or while the bus is still waiting. Main thread only.
class DesktopWorkspaceOpening final : public QObject, public WorkspaceOpening {
public:
    explicit DesktopWorkspaceOpening(std::shared_ptr<DesktopBus> sessionBus) : sessionBus_(std::move(sessionBus)) {}

    bool open(const std::filesystem::path& file) override;
    void activateFileViewerSelecting(const std::vector<std::filesystem::path>& files) override;

    // The folders that hold the files, each once, in the files' order.
    static std::vector<std::filesystem::path> enclosingFolders(const std::vector<std::filesystem::path>& files);

private:
    std::shared_ptr<DesktopBus> sessionBus_;
};

}  // namespace nimbrel
