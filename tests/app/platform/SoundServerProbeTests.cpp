// Finding out without the sound server's client library whether a server may answer, and opening the
// library while the program runs.
#include "platform/SoundServerProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QtGlobal>

#include "platform/PulseAudioLibrary.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

TEST(SoundServerProbe, AServerMayAnswerUnlessEveryAddressGivenIsAMissingSocket) {
    const testing_support::ScratchFolder folder;
    const std::string present = (folder / "native").string();
    std::ofstream(present).put('\n');
    const std::string missing = (folder / "gone" / "native").string();
    struct Case {
        std::string server;
        bool mayAnswer;
    };
    const Case cases[] = {
        {"unix:" + missing, false},
        {missing, false},
        {"unix:" + missing + " \t" + missing, false},
        {"{0123456789abcdef}unix:" + missing, false},
        {"   ", false},
        {"unix:" + present, true},
        {present, true},
        {"unix:" + missing + " tcp:localhost:4713", true},
        {"localhost", true},
        {"{unclosed unix:" + missing, true},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(soundServerMayAnswer(one.server), one.mayAnswer) << one.server;
    }

    // Without an address the library's own choice counts: $PULSE_SERVER alone, else any server.
    qunsetenv("PULSE_SERVER");
    EXPECT_TRUE(soundServerMayAnswer(std::nullopt));
    qputenv("PULSE_SERVER", ("unix:" + missing).c_str());
    EXPECT_FALSE(soundServerMayAnswer(std::nullopt));
    EXPECT_FALSE(soundServerAcceptsConnection(std::nullopt, std::chrono::milliseconds(100)));
    EXPECT_TRUE(soundServerMayAnswer("unix:" + present)) << "an address given comes before the environment's";
    qunsetenv("PULSE_SERVER");
}

TEST(PulseAudioLibrary, ResolvesEveryFunctionOrSaysWhatIsMissing) {
    std::string error;
    EXPECT_FALSE(loadPulseAudioFunctions({"libnimbrel-absent.so.0"}, error));
    EXPECT_NE(error.find("libnimbrel-absent.so.0"), std::string::npos) << error;
    // A library that loads but is not the client library lacks every function.
    EXPECT_FALSE(loadPulseAudioFunctions({"libm.so.6"}, error));
    EXPECT_NE(error.find("libm.so.6 lacks pa_context_connect, "), std::string::npos) << error;
    EXPECT_NE(error.find("pa_timeval_add"), std::string::npos) << error;

    const std::optional<PulseAudioFunctions> functions =
        loadPulseAudioFunctions({"libnimbrel-absent.so.0", "libpulse.so.0"}, error);
    ASSERT_TRUE(functions) << error;
#define NIMBREL_EXPECT_RESOLVED(name) EXPECT_NE(functions->name, nullptr) << #name;
    NIMBREL_PULSE_AUDIO_FUNCTIONS(NIMBREL_EXPECT_RESOLVED)
#undef NIMBREL_EXPECT_RESOLVED
    EXPECT_NE(pulseAudioLibrary(), nullptr);
}

}  // namespace
}  // namespace nimbrel
