/*
 * Gives tests real files to work on: a temporary folder that lives as long as its object, helpers
 * that read and write whole files, and a client that hands its calls to the local file system
 * unless told to fail. A test can set a failure flag, run the code under test, and then look at
 * the folder directly, without going through the client.
 */
#pragma once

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
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    QTemporaryDir folder_;
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path path_{folder_.path().toStdString()};
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string fileContent(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream content;
    content << input.rdbuf();
    return content.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// The local file system with failures on request, counting the atomic writes.
class FaultyFileSystemClient final : public FileSystemClient {
public:
    bool failMove = false;
    bool failCopy = false;
    bool failWrite = false;
    int writes = 0;

    ReadResult read(const std::filesystem::path& file) const override { return local_.read(file); }
    bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) override {
        // Counted before the flag is looked at, so refused writes count as well. With failWrite
        // set the local client is not called and the disk stays as it was.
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

private:
    LocalFileSystemClient local_;
};

}  // namespace nimbrel::testing_support
