#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include "platform/x11/QtX11Connection.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {

// A real program that manages the test's X server for as long as it lives: it has started once it owns the
// screen's selection of its kind, and it has gone once nothing owns it.
class ScreenManagerProcess {
public:
    ScreenManagerProcess(xcb_connection_t* connection, std::string_view selection, const QString& program,
                         const QStringList& arguments)
        : connection_(connection), selection_(internX11Atom(connection, selection)) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(testing_support::conditionDeadlineMs))
            << program.toStdString() << " is installed by scripts/install-deps.sh";
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return selectionOwned(); }, 60000))
            << program.toStdString() << " took the screen's selection";
    }

    ~ScreenManagerProcess() {
        process_.terminate();
        process_.waitForFinished(60000);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !selectionOwned(); }, 60000));
    }

    ScreenManagerProcess(const ScreenManagerProcess&) = delete;
    ScreenManagerProcess& operator=(const ScreenManagerProcess&) = delete;

private:
    bool selectionOwned() const {
        xcb_get_selection_owner_reply_t* const reply =
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr);
        const bool owned = reply != nullptr && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

    xcb_connection_t* connection_;
    xcb_atom_t selection_;
    QProcess process_;
};

// A real compositing manager on the test's X server, by default xcompmgr as it starts without options,
// casting no shadows.
class CompositingManager : public ScreenManagerProcess {
public:
    explicit CompositingManager(xcb_connection_t* connection, const QString& program = QStringLiteral("xcompmgr"),
                                const QStringList& arguments = {})
        : ScreenManagerProcess(connection, "_NET_WM_CM_S0", program, arguments) {}
};

// openbox as the window manager of the test's X server, as it starts without a configuration of the
// user's (or with the configuration file given): it gives the focus to each new window and announces the
// active window.
class WindowManager : public ScreenManagerProcess {
public:
    explicit WindowManager(xcb_connection_t* connection, const QString& configuration = {})
        : ScreenManagerProcess(connection, "WM_S0", QStringLiteral("openbox"),
                               configuration.isEmpty() ? QStringList{QStringLiteral("--sm-disable")}
                                                       : QStringList{QStringLiteral("--sm-disable"),
                                                                     QStringLiteral("--config-file"), configuration}) {}
};

}  // namespace nimbrel
