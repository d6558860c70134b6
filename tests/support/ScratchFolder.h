#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <QTemporaryDir>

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
    // Reached without a link, as the program's own folders must be for its tidy-up to touch them, wherever
    // the temporary folder is.
    std::filesystem::path path_{std::filesystem::weakly_canonical(folder_.path().toStdString())};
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

}  // namespace nimbrel::testing_support
