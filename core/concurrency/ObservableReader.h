#pragma once

#include <utility>

#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

// Read and observe access to an ObservableValue that belongs to someone else: views read the value and
// add observers, only the owner writes. Cheap to copy; the value must outlive it.
template <typename T>
class ObservableReader {
public:
    explicit ObservableReader(const ObservableValue<T>& value) noexcept : value_(&value) {}

    const T& value() const noexcept { return value_->value(); }
    [[nodiscard]] Subscription addObserver(typename ObservableValue<T>::Observer observer) const {
        return value_->addObserver(std::move(observer));
    }

private:
    const ObservableValue<T>* value_;
};

}  // namespace nimbrel
