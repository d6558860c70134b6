#pragma once

#include <QStringList>
#include <QUrl>

namespace nimbrel {

// Which cover-art addresses may be fetched: https only, on one of the allowed hosts or a subdomain of
// one ("a.i.scdn.co" passes for "i.scdn.co"; "xi.scdn.co" does not). Every redirect and the final
// address are held to the same rule.
class ArtworkURLPolicy {
public:
    // The streaming player's artwork hosts: the product's list, never empty.
    static const QStringList& allowedHostSuffixes();

    // The product's policy; tests give hosts of their own (never an empty list).
    explicit ArtworkURLPolicy(QStringList hostSuffixes = allowedHostSuffixes());

    bool permits(const QUrl& url) const;

private:
    QStringList hostSuffixes_;
};

}  // namespace nimbrel
