#pragma once

#include <string>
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
        current() = &lines;
        previous_ = qInstallMessageHandler(&LogCapture::capture);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines;

private:
    static std::vector<LogLine>*& current() {
        static std::vector<LogLine>* lines = nullptr;
        return lines;
    }
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        current()->push_back({type, context.category ? context.category : "", message.toStdString()});
    }

    QtMessageHandler previous_;
};

}  // namespace nimbrel::testing_support
