// The watch of the sound server's socket, on the sound server library's own loop, over real folders.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/audio/PulseAudioMainLoop.h"
#include "platform/audio/PulseAudioSocketWatch.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// The socket's folder goes and comes back with a socket in it before the loop hears that it went, which
// a loaded machine does: the watch, armed again once it hears, finds the socket in place. Holding the
// loop's lock keeps the loop from hearing meanwhile.
TEST(PulseAudioSocketWatchTest, ASocketMadeWhileItsFolderWentAndCameBackUnheardIsFound) {
    PulseAudioMainLoop loop;
    if (!loop.start()) GTEST_SKIP() << "no sound server library";
    for (const char* gone : {"runtime/pulse", "runtime"}) {
        SCOPED_TRACE(gone);
        testing_support::ScratchFolder scratch;
        const std::filesystem::path socket = scratch / "runtime/pulse/native";
        std::filesystem::create_directories(socket.parent_path());
        std::atomic<int> appeared = 0;
        std::optional<PulseAudioSocketWatch> watch;
        {
            const PulseAudioMainLoop::Lock lock(loop);
            watch.emplace().start(
                loop, [](void* count) { ++*static_cast<std::atomic<int>*>(count); }, &appeared);
            watch->watch(socket);
            std::filesystem::remove_all(scratch / gone);
            std::filesystem::create_directories(socket.parent_path());
            std::ofstream(socket).put('\n');
        }
        EXPECT_TRUE(testing_support::waitUntil([&] { return appeared > 0; }));
        const PulseAudioMainLoop::Lock lock(loop);
        watch.reset();
    }
}

}  // namespace
}  // namespace nimbrel
