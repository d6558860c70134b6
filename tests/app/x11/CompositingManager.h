#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include "platform/x11/QtX11Connection.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {

// A real compositing manager on the test's X server, for as long as it lives: it has started once it owns
// the screen's compositing selection, and it has gone once nothing owns it. By default xcompmgr as it
// starts without options, casting no shadows.
class CompositingManager {
public:
    explicit CompositingManager(xcb_connection_t* connection, const QString& program = QStringLiteral("xcompmgr"),
                                const QStringList& arguments = {})
        : connection_(connection), selection_(internX11Atom(connection, "_NET_WM_CM_S0")) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(testing_support::conditionDeadlineMs))
            << program.toStdString() << " is installed by scripts/install-deps.sh";
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return selectionOwned(); }, 60000))
            << "the compositing manager took the screen's selection";
    }

    ~CompositingManager() {
        process_.terminate();
        process_.waitForFinished(60000);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !selectionOwned(); }, 60000));
    }

    CompositingManager(const CompositingManager&) = delete;
    CompositingManager& operator=(const CompositingManager&) = delete;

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

}  // namespace nimbrel
