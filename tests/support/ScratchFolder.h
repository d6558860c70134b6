#pragma once

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <QTemporaryDir>

#include "platform/LocalFileSystemClient.h"

namespace nimbrel::testing_support {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries in the folder.
    std::set<std::string> entries() const { return entriesOf(path_); }
    static std::set<std::string> entriesOf(const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    QTemporaryDir folder_;
    std::filesystem::path path_{folder_.path().toStdString()};
};

inline std::string fileContent(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream content;
    content << input.rdbuf();
    return content.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// What may stand at a file's place that a reader must refuse at once, without blocking on it or reading
// it whole, and leave where it is.
struct HostileStandIn {
    const char* name;
    void (*place)(const std::filesystem::path& file);
    bool (*isInPlace)(const std::filesystem::path& file);
};

inline const std::array<HostileStandIn, 3>& hostileStandIns() {
    static const std::array<HostileStandIn, 3> standIns{{
        {"a named pipe", [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0600); },
         [](const std::filesystem::path& file) { return std::filesystem::is_fifo(std::filesystem::symlink_status(file)); }},
        {"a link to /dev/zero", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
         [](const std::filesystem::path& file) { return std::filesystem::read_symlink(file) == "/dev/zero"; }},
        {"a file one byte over the read limit",
         [](const std::filesystem::path& file) {
             writeFile(file, "");
             std::filesystem::resize_file(file, FileSystemClient::maximumReadSize + 1);
         },
         [](const std::filesystem::path& file) {
             return std::filesystem::file_size(file) == FileSystemClient::maximumReadSize + 1;
         }},
    }};
    return standIns;
}

// The local file system with failures on request, counting the atomic writes.
class FaultyFileSystemClient final : public FileSystemClient {
public:
    bool failMove = false;
    bool failCopy = false;
    bool failWrite = false;
    int writes = 0;

    ReadResult read(const std::filesystem::path& file, std::size_t maximumSize = maximumReadSize) const override {
        return local_.read(file, maximumSize);
    }
    bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) override {
        ++writes;
        return !failWrite && local_.writeAtomically(file, bytes);
    }
    bool move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return !failMove && local_.move(from, to);
    }
    bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return !failCopy && local_.copy(from, to);
    }
    bool remove(const std::filesystem::path& file) override { return local_.remove(file); }
    void removeTemporaryFiles(const std::filesystem::path& file) override { local_.removeTemporaryFiles(file); }

private:
    LocalFileSystemClient local_;
};

}  // namespace nimbrel::testing_support
