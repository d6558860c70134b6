#pragma once

#include <filesystem>
#include <optional>

#include <sys/types.h>
#include <QByteArray>
#include <QString>

// How running copies of the program talk to each other. Every copy that runs listens on a local
// socket "<pid>.socket" in a folder that only its user may enter. A newcomer connects to each one and
// sends requests, one line each: "build" (answered with the copy's build text and a newline),
// "terminate" (a polite quit request) or "activate" (bring yourself forward: answered "activated" once
// the copy has come forward, or "ending" by a copy whose end has begun, which then holds the connection
// open like a quit request; a copy still starting answers once it has started and come forward, or once
// its end begins). Answers on a connection come
// in the order of its requests: one sent behind an "activate" that waits for the start is answered after
// it. A copy's connection closes when its process ends, which is how the newcomer sees it gone; a copy
// also closes a connection that sends a line longer than `maxLineLength` (or more than that behind an
// answer to come) or no request for 60 s (none while an answer is to come).
namespace nimbrel::InstanceProtocol {

// The longest line either side sends or takes, its newline included.
inline constexpr qsizetype maxLineLength = 256;

inline const QByteArray buildRequest = QByteArrayLiteral("build\n");
inline const QByteArray terminateRequest = QByteArrayLiteral("terminate\n");
inline const QByteArray activateRequest = QByteArrayLiteral("activate\n");
inline const QByteArray activatedAnswer = QByteArrayLiteral("activated\n");
inline const QByteArray endingAnswer = QByteArrayLiteral("ending\n");

// The folder of the copies' sockets: "com.nimbrel.app" in the user's runtime folder; nothing when the
// user has no usable runtime folder.
std::optional<std::filesystem::path> defaultDirectory();

// Creates the folder if needed and makes sure that only this user owns and may enter it. False when
// it cannot be made so; the caller then runs without the rule.
bool preparePrivateDirectory(const std::filesystem::path& directory);

QString socketPath(const std::filesystem::path& directory, pid_t processID);

// This copy's build text, as it answers "build".
QString ownBuild();

// The file "launch.lock" in the folder, locked by a launching copy from its check until it listens.
std::filesystem::path launchLockPath(const std::filesystem::path& directory);

}  // namespace nimbrel::InstanceProtocol
