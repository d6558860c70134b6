// The program's modules opened at their first use, whole and as an interrupted installation or another
// program may leave them: a file that cannot be loaded is refused before it is mapped, named with its
// fault, and the program runs on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "platform/ModuleFactory.h"
#include "platform/cues/MultimediaPlayers.h"
#include "platform/network/NetworkDownloads.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

namespace fs = std::filesystem;

struct RefusedModuleCase {
    const char* name;
    const char* module;
    const char* factoryName;
    // Makes the file at `at` from the built module at `built`.
    std::function<void(const fs::path& built, const fs::path& at)> make;
    const char* said;
};

void PrintTo(const RefusedModuleCase& row, std::ostream* out) {
    *out << row.name;
}

// The first `size` bytes of the built module.
std::function<void(const fs::path&, const fs::path&)> cutTo(std::uintmax_t size) {
    return [size](const fs::path& built, const fs::path& at) {
        fs::copy_file(built, at);
        fs::resize_file(at, size);
    };
}

class RefusedModuleTest : public testing::TestWithParam<RefusedModuleCase> {};

TEST_P(RefusedModuleTest, IsNotMappedAndIsNamedWithItsFault) {
    const RefusedModuleCase& row = GetParam();
    testing_support::ScratchFolder folder;
    const fs::path at = folder / fs::path(row.module).filename().string();
    row.make(row.module, at);

    std::string error;
    EXPECT_EQ(ModuleFactory::open(at.string(), row.factoryName, error), nullptr);
    EXPECT_TRUE(error.starts_with(at.string() + ": " + row.said)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, RefusedModuleTest,
    testing::Values(
        // As the network module was found after an interrupted installation, the first download ending the
        // program with SIGBUS.
        RefusedModuleCase{"NetworkCutTo20480Bytes", NIMBREL_NETWORK_MODULE, networkDownloadsFactoryName, cutTo(20'480),
                          "the file is cut short"},
        RefusedModuleCase{"NetworkCutTo8192Bytes", NIMBREL_NETWORK_MODULE, networkDownloadsFactoryName, cutTo(8'192),
                          "the file is cut short"},
        RefusedModuleCase{"MultimediaCutTo20480Bytes", NIMBREL_MULTIMEDIA_MODULE, multimediaPlayersFactoryName,
                          cutTo(20'480), "the file is cut short"},
        RefusedModuleCase{"MultimediaEmpty", NIMBREL_MULTIMEDIA_MODULE, multimediaPlayersFactoryName, cutTo(0),
                          "the file is empty"},
        // An open would wait for a writer.
        RefusedModuleCase{"NetworkAFIFO", NIMBREL_NETWORK_MODULE, networkDownloadsFactoryName,
                          [](const fs::path&, const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
                          "not a regular file"},
        RefusedModuleCase{"MultimediaADanglingLink", NIMBREL_MULTIMEDIA_MODULE, multimediaPlayersFactoryName,
                          [](const fs::path&, const fs::path& at) { fs::create_symlink("gone.so", at); },
                          "it is a link to gone.so, which does not exist"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each module loaded keeps its own name with the dynamic linker, though each is loaded through a descriptor
// that the next could reuse, and a file that is not there is named as missing.
TEST(ModuleFactoryTest, LoadsEachModuleAsItselfAndNamesOneThatIsMissing) {
    std::string error;
    EXPECT_NE(ModuleFactory::open(NIMBREL_NETWORK_MODULE, networkDownloadsFactoryName, error), nullptr) << error;
    EXPECT_NE(ModuleFactory::open(NIMBREL_MULTIMEDIA_MODULE, multimediaPlayersFactoryName, error), nullptr) << error;
    EXPECT_EQ(ModuleFactory::open(NIMBREL_NETWORK_MODULE, multimediaPlayersFactoryName, error), nullptr);
    EXPECT_EQ(error, std::string(NIMBREL_NETWORK_MODULE) + ": it has no " + multimediaPlayersFactoryName);

    EXPECT_EQ(ModuleFactory::open("/nonexistent/nimbrel-network.so", networkDownloadsFactoryName, error), nullptr);
    EXPECT_EQ(error, "/nonexistent/nimbrel-network.so does not exist");
}

}  // namespace
}  // namespace nimbrel
