// The built launcher, copied into a tree of the test's own, opening modules that cannot run: each says which
// file it tried and what is wrong with it, and the installed module stands in only where none is beside
// the launcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/ConditionWait.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

namespace fs = std::filesystem;

constexpr const char* moduleName = "nimbrel-program.so";
// What the probe module writes when its entry runs, and the status it ends with.
constexpr const char* probeRan = "program module probe ran";
constexpr int probeStatus = 7;

// A module file made at a place of the tree: `at` is its path, `tree` the tree's folder.
using ModuleMaker = std::function<void(const fs::path& at, const fs::path& tree)>;

void copyOf(const char* source, const fs::path& at) {
    fs::copy_file(source, at, fs::copy_options::overwrite_existing);
}

void probe(const fs::path& at, const fs::path&) {
    copyOf(NIMBREL_PROGRAM_MODULE_PROBE, at);
}

struct BrokenModuleCase {
    const char* name;
    // The module beside the launcher, and the one installed relative to it; none where absent.
    ModuleMaker beside = {};
    ModuleMaker installed = probe;
    // The environment of the run beyond the test's own.
    std::function<void(QProcessEnvironment&, const fs::path& tree)> environment = {};
    // What standard error says, beside the path of the module tried (`triesInstalled`: the installed one).
    std::vector<std::string> said = {};
    bool triesInstalled = false;
    // Only where the probe's entry is to run.
    bool runs = false;
    bool needsUnprivilegedUser = false;
};

void PrintTo(const BrokenModuleCase& row, std::ostream* out) {
    *out << row.name;
}

class ProgramLauncherTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(fs::exists(testing_support::programPath())) << "build the nimbrel target first";
        tree = fs::canonical(home.path().toStdString());
        fs::create_directories(tree / "bin");
        fs::copy_file(testing_support::programPath(), launcher());
        fs::create_directories(installedFolder());
    }

    fs::path launcher() const { return tree / "bin" / "nimbrel"; }
    fs::path beside() const { return tree / "bin" / moduleName; }
    // As the launcher names it: relative to its own folder.
    fs::path installedFolder() const { return tree / "bin" / NIMBREL_MODULE_DIR_FROM_LAUNCHER; }
    fs::path installed() const { return installedFolder() / moduleName; }

    // Runs the launcher with two arguments until it ends.
    void run(const QProcessEnvironment& environment) {
        program.setProcessEnvironment(environment);
        program.setProgram(QString::fromStdString(launcher().string()));
        program.setArguments({QStringLiteral("--one"), QStringLiteral("--two")});
        program.start();
        ASSERT_TRUE(program.waitForFinished(testing_support::conditionDeadlineMs));
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by signal " << program.exitCode();
        output = program.readAllStandardOutput().toStdString();
        errors = program.readAllStandardError().toStdString();
    }

    QTemporaryDir home;
    fs::path tree;
    QProcess program;
    std::string output;
    std::string errors;
};

class BrokenModuleTest : public ProgramLauncherTest, public testing::WithParamInterface<BrokenModuleCase> {};

TEST_P(BrokenModuleTest, NamesTheModuleTriedAndItsOwnFaultOrRunsTheOneThatWorks) {
    const BrokenModuleCase& row = GetParam();
    if (row.needsUnprivilegedUser && geteuid() == 0) GTEST_SKIP() << "a file's permissions do not bind root";
    if (row.beside) row.beside(beside(), tree);
    if (row.installed) row.installed(installed(), tree);
    auto environment = QProcessEnvironment::systemEnvironment();
    if (row.environment) row.environment(environment, tree);

    run(environment);

    if (row.runs) {
        EXPECT_EQ(program.exitCode(), probeStatus) << errors;
        EXPECT_TRUE(output.starts_with(std::string(probeRan) + " with 3 arguments")) << output;
        // The file that was checked and loaded, which a move after the check has removed from its path.
        const fs::path loaded = fs::weakly_canonical(row.beside ? beside() : installed());
        EXPECT_NE(output.find(" from " + loaded.string()), std::string::npos)
            << "listed by the dynamic linker under another name: " << output;
        EXPECT_EQ(errors, "");
        return;
    }
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(output.find(probeRan), std::string::npos) << "the installed module ran in its place";
    const std::string tried = "nimbrel: cannot open the program's module " +
                              (row.triesInstalled ? installed() : beside()).string() + ": ";
    EXPECT_TRUE(errors.starts_with(tried)) << errors;
    for (const std::string& words : row.said) {
        EXPECT_NE(errors.find(words), std::string::npos) << "no \"" << words << "\" in: " << errors;
    }
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The first bytes of the probe, as an installation cut short leaves it: `kept` of its size.
ModuleMaker probeKeeping(std::function<std::uintmax_t(std::uintmax_t size)> kept) {
    return [kept](const fs::path& at, const fs::path& tree) {
        probe(at, tree);
        fs::resize_file(at, kept(fs::file_size(at)));
    };
}
const ModuleMaker probeCutShort = probeKeeping([](std::uintmax_t size) { return size * 3 / 5; });

ModuleMaker fileHolding(std::string bytes) {
    return [bytes](const fs::path& at, const fs::path&) { std::ofstream(at, std::ios::binary) << bytes; };
}

using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);

// The probe with its ELF header changed by `changeHeader` and each of its program headers by `changeSegment`.
ModuleMaker probeChanged(
    std::function<void(Header&)> changeHeader, std::function<void(Segment&)> changeSegment = [](Segment&) {}) {
    return [changeHeader, changeSegment](const fs::path& at, const fs::path&) {
        std::string bytes = testing_support::fileContent(NIMBREL_PROGRAM_MODULE_PROBE);
        Header header;
        std::memcpy(&header, bytes.data(), sizeof header);
        for (std::size_t index = 0; index < header.e_phnum; ++index) {
            Segment segment;
            char* const entry = bytes.data() + header.e_phoff + index * sizeof segment;
            std::memcpy(&segment, entry, sizeof segment);
            changeSegment(segment);
            std::memcpy(entry, &segment, sizeof segment);
        }
        changeHeader(header);
        std::memcpy(bytes.data(), &header, sizeof header);
        std::ofstream(at, std::ios::binary) << bytes;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Modules, BrokenModuleTest,
    testing::Values(
        BrokenModuleCase{.name = "Working", .beside = probe, .runs = true},
        BrokenModuleCase{.name = "OnlyInstalledRelativeToTheLauncher", .runs = true},
        BrokenModuleCase{.name = "Empty", .beside = fileHolding(""), .said = {"the file is empty"}},
        BrokenModuleCase{.name = "NotELF", .beside = fileHolding("#!/bin/sh\nexit 0\n"), .said = {"not an ELF file"}},
        BrokenModuleCase{.name = "TheFirstBytesOfAnELFFile",
                         .beside = fileHolding("\x7f"
                                               "EL"),
                         .said = {"the file is cut short: it needs at least 64 bytes, it has 3"}},
        BrokenModuleCase{.name = "CutShort", .beside = probeCutShort, .said = {"the file is cut short"}},
        BrokenModuleCase{.name = "CutShortInItsELFHeader",
                         .beside = probeKeeping([](std::uintmax_t) { return 40; }),
                         .said = {"the file is cut short"}},
        BrokenModuleCase{.name = "ForAnotherMachine",
                         .beside = probeChanged([](Header& header) { header.e_machine = EM_AARCH64; }),
                         .said = {"an ELF file for another kind of machine (machine 183, class 2"}},
        // The count that says the real one is kept elsewhere, which a module of the program never needs.
        BrokenModuleCase{.name = "WithTheMostProgramHeaders",
                         .beside = probeChanged([](Header& header) { header.e_phnum = PN_XNUM; }),
                         .said = {"its ELF headers are damaged"}},
        BrokenModuleCase{.name = "WithItsDynamicSectionOutsideItsSegments",
                         .beside = probeChanged([](Header&) {},
                                                [](Segment& segment) {
                                                    if (segment.p_type == PT_DYNAMIC) segment.p_vaddr += 0x40000000;
                                                }),
                         .said = {"its dynamic section lies outside its loaded segments"}},
        // A FIFO would hold an open that waits for a writer, with the quit signals held back.
        BrokenModuleCase{.name = "AFIFO",
                         .beside = [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
                         .said = {"not a regular file"}},
        BrokenModuleCase{
            .name = "ADanglingLink",
            .beside = [](const fs::path& at, const fs::path& tree) { fs::create_symlink(tree / "gone.so", at); },
            .said = {"it is a link to ", "/gone.so, which does not exist"}},
        // What is loaded is the file that was checked, though another is moved to its path in between.
        BrokenModuleCase{.name = "ReplacedAfterItsCheck",
                         .beside = probe,
                         .environment =
                             [](QProcessEnvironment& environment, const fs::path& tree) {
                                 copyOf(NIMBREL_PROGRAM_MODULE_PROBE_WITHOUT_ENTRY, tree / "replacement.so");
                                 testing_support::preload(environment, QStringLiteral(NIMBREL_MODULE_SWAP));
                                 environment.insert(QStringLiteral("NIMBREL_SWAP_MODULE"),
                                                    QString::fromStdString((tree / "bin" / moduleName).string()));
                                 environment.insert(QStringLiteral("NIMBREL_SWAP_WITH"),
                                                    QString::fromStdString((tree / "replacement.so").string()));
                             },
                         .runs = true},
        BrokenModuleCase{.name = "AFolder",
                         .beside = [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
                         .said = {"not a regular file"}},
        BrokenModuleCase{.name = "Unreadable",
                         .beside =
                             [](const fs::path& at, const fs::path& tree) {
                                 probe(at, tree);
                                 fs::permissions(at, fs::perms::none);
                             },
                         .said = {"Permission denied"},
                         .needsUnprivilegedUser = true},
        BrokenModuleCase{.name = "ALinkToItself",
                         .beside = [](const fs::path& at, const fs::path&) { fs::create_symlink(at, at); },
                         .said = {"Too many levels of symbolic links"}},
        BrokenModuleCase{.name = "WithoutTheEntry",
                         .beside = [](const fs::path& at,
                                      const fs::path&) { copyOf(NIMBREL_PROGRAM_MODULE_PROBE_WITHOUT_ENTRY, at); },
                         .said = {"it has no entry nimbrelProgramMain"}},
        // Qt Core, which the module needs, is found first in a folder that holds a broken copy of it.
        BrokenModuleCase{.name = "ABrokenQtOnTheLibraryPath",
                         .beside = probe,
                         .environment =
                             [](QProcessEnvironment& environment, const fs::path& tree) {
                                 fs::create_directories(tree / "broken");
                                 std::ofstream(tree / "broken" / "libQt6Core.so.6") << "not a library\n";
                                 environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                                                    QString::fromStdString((tree / "broken").string()));
                             },
                         .said = {"broken/libQt6Core.so.6: "}},
        BrokenModuleCase{.name = "OnlyInstalledAndCutShort",
                         .installed = probeCutShort,
                         .said = {"the file is cut short"},
                         .triesInstalled = true}),
    [](const auto& row) { return std::string(row.param.name); });

// A module a page short says the length the file needs: its whole length, which its section headers end.
TEST_F(ProgramLauncherTest, AModuleCutShortByAPageSaysTheLengthTheFileNeeds) {
    const std::uintmax_t whole = fs::file_size(NIMBREL_PROGRAM_MODULE_PROBE);
    probeKeeping([](std::uintmax_t size) { return size - 4096; })(beside(), tree);

    run(QProcessEnvironment::systemEnvironment());

    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(errors.ends_with(": the file is cut short: it needs at least " + std::to_string(whole) +
                                 " bytes, it has " + std::to_string(whole - 4096) + "\n"))
        << errors;
}

TEST_F(ProgramLauncherTest, NamesBothPlacesWhereNoModuleIsFound) {
    run(QProcessEnvironment::systemEnvironment());

    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(errors, "nimbrel: the program's module is missing: neither " + beside().string() + " nor " +
                          installed().string() + " exists\n");
}

}  // namespace
}  // namespace nimbrel
