// The Qt Multimedia cue client on a machine without an audio output device (the sound server's address
// points nowhere) and without the multimedia module, the cues compiled into the program, the module
// opened by its path, and what the module writes to standard error.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include "platform/cues/MultimediaModule.h"
#include "platform/cues/QtSoundCueClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// Where the sound server is looked for: where none is.
const std::vector<testing_support::VariableChange> noServer{{"PULSE_SERVER", "unix:/nonexistent/nimbrel-test/native"}};

TEST(QtSoundCues, EveryCueIsACompiledInWaveFile) {
    for (const std::string_view cue : SoundCueClient::cueNames) {
        QFile file(
            QStringLiteral(":/sounds/%1.wav").arg(QString::fromUtf8(cue.data(), static_cast<qsizetype>(cue.size()))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << cue;
        const QByteArray header = file.read(12);
        EXPECT_TRUE(header.startsWith("RIFF") && header.endsWith("WAVE")) << cue;
    }
}

// The sound server is looked for only where none is (`noServer`), in a process of the test's own.
TEST(QtSoundCueClientWithoutDevice, PlaysSilentlyReportsItOnceAndRefusesUnknownCues) {
    if (testing_support::ranInItsOwnProcess(noServer)) return;
    testing_support::qtApplication();
    testing_support::LogCapture log;
    QtSoundCueClient client;

    EXPECT_TRUE(client.play("falling-pair", 0.6));
    client.stop();
    EXPECT_TRUE(client.play("soft-hum", 0.6));
    EXPECT_FALSE(client.play("Submarine", 0.6));
    client.stop();

    EXPECT_EQ(client.backendName(), "QtMultimedia (silent: no audio output device)");
    const auto reports = std::ranges::count_if(log.lines(), [](const testing_support::LogLine& line) {
        return line.message == "no audio output device; cue sounds are silent";
    });
    EXPECT_EQ(reports, 1);
}

TEST(QtSoundCueClientWithoutModule, PlaysSilentlyAndSaysWhy) {
    testing_support::qtApplication();
    QtSoundCueClient client(+[]() -> MultimediaPlayers* { return nullptr; });
    EXPECT_TRUE(client.play("falling-pair", 0.6));
    client.stop();
    EXPECT_FALSE(client.play("Submarine", 0.6));
    EXPECT_EQ(client.backendName(), "QtMultimedia (silent: no multimedia module)");
}

TEST(MultimediaModuleTest, OpensTheBuiltModuleByPathOrSaysWhyNot) {
    if (testing_support::ranInItsOwnProcess(noServer)) return;
    testing_support::qtApplication();
    std::string error;
    MultimediaPlayers* const players = MultimediaModule::open(NIMBREL_MULTIMEDIA_MODULE, error);
    ASSERT_NE(players, nullptr) << error;
    EXPECT_FALSE(players->hasAudioOutput());
    EXPECT_EQ(players->makeSoundEffectPlayer(), nullptr) << "no output device to play on";
    EXPECT_NE(players->makeVideoFramePlayer(), nullptr);

    EXPECT_EQ(MultimediaModule::open("/nonexistent/nimbrel-multimedia.so", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/nimbrel-multimedia.so"), std::string::npos) << error;
    EXPECT_EQ(MultimediaModule::open("libm.so.6", error), nullptr);
    EXPECT_EQ(error, "libm.so.6 does not exist") << "a module is named by its path, never looked up";
}

// In a process of its own, where Qt Multimedia looks for the sound server for the first time and finds none:
// what it says of that stays off standard error, and what else it says arrives as the program's own line.
TEST(MultimediaModuleDeathTest, ItsMessagesReachStandardErrorOnlyAsTheProgramsLines) {
    if (testing_support::ranInItsOwnProcess(noServer)) return;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing_support::qtApplication();
            std::string error;
            MultimediaPlayers* const players = MultimediaModule::open(NIMBREL_MULTIMEDIA_MODULE, error);
            if (players == nullptr || players->hasAudioOutput()) std::_Exit(2);
            const QLoggingCategory soundEffects("qt.multimedia.soundeffect");
            qCWarning(soundEffects) << "a warning of the module";
            QCoreApplication::sendPostedEvents();
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::Not(::testing::HasSubstr("PulseAudioService")),
                         ::testing::HasSubstr("com.nimbrel.app.services: Qt Multimedia: a warning of the module")));
}

}  // namespace
}  // namespace nimbrel
