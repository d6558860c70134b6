#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "platform/LogLineBudget.h"

namespace nimbrel::testing_support {

struct LogLine {
    QtMsgType type;
    std::string category;
    std::string message;
    bool operator==(const LogLine&) const = default;
};

// Collects the Qt log lines written on any thread while it lives. One at a time. Each capture starts with
// the program's log budget fresh, so that what earlier tests of the process wrote cannot silence a line.
class LogCapture {
public:
    LogCapture() {
        LogLineBudget::program().reset();
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::capture);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines written so far: a copy, as other threads may be writing more.
    std::vector<LogLine> lines() const {
        const std::lock_guard lock(guard_);
        return lines_;
    }
    void clear() {
        const std::lock_guard lock(guard_);
        lines_.clear();
    }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        LogCapture* const capture = current();
        LogLine line{type, context.category ? context.category : "", message.toStdString()};
        const std::lock_guard lock(capture->guard_);
        capture->lines_.push_back(std::move(line));
    }

    QtMessageHandler previous_;
    mutable std::mutex guard_;
    std::vector<LogLine> lines_;
};

}  // namespace nimbrel::testing_support
