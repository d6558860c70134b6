#pragma once

#include <string>

#include "platform/cues/MultimediaPlayers.h"

namespace nimbrel {

// The multimedia module, opened while the program runs, the first time a cue sounds or a video shows.
// From its first opening on, what Qt Multimedia logs in its categories goes through the program's log
// ("services", with its budget, on the main thread) as "Qt Multimedia: …", and its reports of its own
// sound-server connection ("PulseAudioService: …") are dropped: the program's one connection reports
// the server itself. Main thread only.
class MultimediaModule {
public:
    // The module's file, as the build and the installation name it.
    static constexpr const char* fileName = "nimbrel-multimedia.so";

    // The module's players, from the first file that is there (ModuleFactory::find): the one `preferPath`
    // named, the one in the program's folder (where the build puts it), the installed one. Opened at the
    // first call and kept; null when none is there or the one there is refused, which is logged once with
    // the file and its fault.
    static MultimediaPlayers* players();
    // The players of the module file at `path`; null when it is not there, is refused or has no factory,
    // and `error` says why.
    static MultimediaPlayers* open(const std::string& path, std::string& error);
    // A module file that `players` tries first, for a host whose folder does not hold one (the tests).
    static void preferPath(std::string path);
};

// Where a user of the players gets them: MultimediaModule::players, or a stand-in.
using MultimediaPlayersSource = MultimediaPlayers* (*)();

}  // namespace nimbrel
