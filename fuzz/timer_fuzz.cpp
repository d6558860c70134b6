// Feeds arbitrary bytes to the timer file reader, then carries what reads into a new run at several
// clock readings and drives it through every change. Aborts when a read file does not write back to
// itself, or when a restored timer has more time left than its total.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/time/TimerEngine.h"
#include "core/time/TimerSnapshot.h"

namespace {

using nimbrel::Duration;
using nimbrel::MonotonicInstant;
using nimbrel::TimerEngine;
using nimbrel::TimerSnapshot;
using nimbrel::WallInstant;

void exercise(const TimerSnapshot& stored, MonotonicInstant now, WallInstant wallNow) {
    const auto restored = TimerEngine::restoreAfterLaunch(stored, now, wallNow).snapshot;
    const auto left = TimerEngine::remaining(restored, now);
    if (restored.phase == TimerSnapshot::Phase::running && left && *left > std::max(restored.total, Duration::zero())) {
        std::abort();
    }
    auto snapshot = TimerEngine::extend(restored, Duration::seconds(60), wallNow);
    snapshot = TimerEngine::pause(snapshot, now + Duration::seconds(1));
    snapshot = TimerEngine::resume(snapshot, now + Duration::seconds(2), wallNow + Duration::seconds(2));
    TimerEngine::fireIfDue(snapshot, now + Duration::seconds(86400));
    static_cast<void>(snapshot.toJSON());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto stored = TimerSnapshot::fromJSON(text);
    if (!stored) {
        return 0;
    }
    const auto written = stored->toJSON();
    if (!written || TimerSnapshot::fromJSON(*written) != stored) {
        std::abort();
    }
    for (const Duration sinceOrigin : {Duration::zero(), Duration::seconds(5), -Duration::seconds(5)}) {
        const auto now = MonotonicInstant::fromOrigin(sinceOrigin);
        const Duration farthest = Duration::seconds(std::numeric_limits<std::int64_t>::max());
        for (const WallInstant wallNow :
             {WallInstant::referenceDate(), WallInstant::fromEpoch(Duration::seconds(1'700'000'000)),
              WallInstant::fromEpoch(-farthest), WallInstant::fromEpoch(farthest)}) {
            exercise(*stored, now, wallNow);
        }
    }
    return 0;
}
