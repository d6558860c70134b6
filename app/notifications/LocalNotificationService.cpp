/*
 * Takes a finished timer to a desktop notification through a chain of callbacks: ask the server
 * for its capabilities, post, then note the id it gives. Each callback holds a weak reference to
 * the service, so an answer that comes after the service is gone is dropped and the caller hears
 * nothing. The notification that later events are matched against is held in a single record,
 * which exists only while server handling is on.
 */
#include "app/notifications/LocalNotificationService.h"

#include <utility>

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

LocalNotificationService::LocalNotificationService(NotificationServerClient& server) : server_(server) {}

void LocalNotificationService::queryAuthorization(std::function<void(bool authorized)> answered) {
    affinity_.check();
    server_.queryCapabilities([weakSelf = lifetime_.weak(), answered = std::move(answered)](
                                  const std::optional<NotificationServerClient::Capabilities>& capabilities) {
        // Capabilities of whatever content count as authorization; only their presence is looked
        // at.
        if (weakSelf.get()) {
            answered(capabilities.has_value());
        }
    });
}

void LocalNotificationService::postTimerFinished(bool playsSound, Check whileAllowed,
                                                 std::function<void(bool posted)> done) {
    affinity_.check();
    if (!whileAllowed()) {
        done(false);
        return;
    }
    // Numbered once the first check has passed. The callbacks carry the number, so that an answer
    // finds its own post when several are under way.
    const std::uint64_t post = ++lastPost_;
    server_.queryCapabilities(
        [weakSelf = lifetime_.weak(), post, playsSound, whileAllowed = std::move(whileAllowed),
         done = std::move(done)](const std::optional<NotificationServerClient::Capabilities>& capabilities) {
            const auto self = weakSelf.get();
            if (!self) {
                return;
            }
            if (!capabilities || !whileAllowed()) {
                done(false);
                return;
            }
            self->postWhenAnswered(post, playsSound, whileAllowed, done);
        });
}

void LocalNotificationService::postWhenAnswered(std::uint64_t post, bool playsSound, const Check& whileAllowed,
                                                const std::function<void(bool posted)>& done) {
    // Followed from before the server is asked, so that no event about it comes too early; a newer post
    // takes the place of an older one.
    if (serverEvents_) {
        followed_ = FollowedPost{post, std::nullopt};
    }
    const DesktopNotification notification{
        .summary = NimbrelLocalization::text("Timer finished").toStdString(),
        .playsSound = playsSound,
        .clickable = true,
    };
    server_.post(notification,
                 [weakSelf = lifetime_.weak(), post, whileAllowed, done](std::optional<std::uint32_t> id) {
                     if (const auto self = weakSelf.get()) {
                         self->shown(post, id, whileAllowed, done);
                     }
                 });
}

void LocalNotificationService::shown(std::uint64_t post, std::optional<std::uint32_t> id, const Check& whileAllowed,
                                     const std::function<void(bool posted)>& done) {
    // With posts 1 and 2 under way the record holds 2, so the answer to 1 leaves it alone: post 1
    // may still be answered true, but its id is not kept.
    const bool followed = followed_ && followed_->post == post;
    if (!id) {
        if (followed) {
            followed_.reset();
        }
        done(false);
        return;
    }
    if (!whileAllowed()) {
        // The timer was restarted or the setting changed while the server was showing it.
        if (followed) {
            followed_.reset();
        }
        server_.close(*id);
        done(false);
        return;
    }
    if (followed) {
        followed_->id = id;
    }
    done(true);
}

void LocalNotificationService::startServerHandling() {
    affinity_.check();
    if (serverEvents_) {
        return;
    }
    serverEvents_ = server_.observe([weakSelf = lifetime_.weak()](const DesktopNotificationEvent& event) {
        if (const auto self = weakSelf.get()) {
            self->serverTold(event);
        }
    });
}

void LocalNotificationService::stopServerHandling() {
    affinity_.check();
    // A post still waiting for its answer then finds no record and completes without being
    // followed.
    followed_.reset();
    serverEvents_.reset();
}

std::optional<std::uint32_t> LocalNotificationService::followedNotification() const {
    return followed_ ? followed_->id : std::nullopt;
}

void LocalNotificationService::serverTold(const DesktopNotificationEvent& event) {
    affinity_.check();
    // Until the server has given an id the stored one is empty and equals no event's id, so such
    // events end here too.
    if (!followed_ || followed_->id != event.id) {
        return;  // another program's notification, or one of ours no longer followed
    }
    // Forgotten before the close below, so that a closing event for the same id finds nothing left
    // to handle.
    followed_.reset();
    if (event.kind == DesktopNotificationEvent::Kind::actionInvoked) {
        server_.close(event.id);
    }
}

}  // namespace nimbrel
