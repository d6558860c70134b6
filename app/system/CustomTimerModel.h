#pragma once

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"

namespace nimbrel {

class ActionDispatcher;

// What the System page keeps for its custom timer: the minutes being edited (15 when the page is made)
// and whether the editor is open. Starting asks the dispatcher's timer target for a timer of those
// minutes (kept in 1...180) and closes the editor, also when timers cannot start now; cancelling only
// closes it. Main thread only.
class CustomTimerModel {
public:
    static constexpr int initialMinutes = 15;

    explicit CustomTimerModel(ActionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    // The editor writes the minutes through this value.
    ObservableValue<int>& minutes() { return minutes_; }
    ObservableReader<bool> isPresented() const { return ObservableReader(presented_); }

    void present() { presented_.set(true); }
    void start();
    void cancel() { presented_.set(false); }

private:
    ActionDispatcher& dispatcher_;
    ObservableValue<int> minutes_{initialMinutes};
    ObservableValue<bool> presented_{false};
};

}  // namespace nimbrel
