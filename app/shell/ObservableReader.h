#pragma once

#include <utility>

#include "core/concurrency/ObservableValue.h"

namespace nimbrel {

// Read and observe access to an ObservableValue that belongs to someone else: views read the value and
// add observers, only the owner writes.
template <typename T>
class ObservableReader {
public:
    explicit ObservableReader(ObservableValue<T>& value) noexcept : value_(value) {}

    const T& value() const noexcept { return value_.value(); }
    ObserverToken addObserver(typename ObservableValue<T>::Observer observer) const {
        return value_.addObserver(std::move(observer));
    }
    void removeObserver(ObserverToken token) const { value_.removeObserver(token); }

private:
    ObservableValue<T>& value_;
};

}  // namespace nimbrel
