/*
 * Holds the AppleScript texts for Music and Spotify, joined at compile time from string literals
 * and macros. Each metadata script returns early with the stopped word or goes on to read the
 * current track and return one record, whose field order has to match the indexes in
 * MediaReplyParser. The command scripts set one property of the player to a fixed value.
 */
#include "platform/simulated/PlayerScriptTexts.h"

namespace nimbrel::PlayerScriptTexts {

// The flag has to be a string literal, since only adjacent literals are joined: "true" gives the
// script line "set favorited of t to true".
#define NIMBREL_MUSIC_FAVORITE(flag)  \
    "tell application \"Music\"\n"    \
    "    set t to current track\n"    \
    "    set favorited of t to " flag \
    "\n"                              \
    "end tell"

// The guard returns before the assignment, so nothing is changed where shuffling is not enabled.
// Its token is spelled out inside the script and has to stay equal to
// MediaReplyTokens::unsupported.
#define NIMBREL_SPOTIFY_SHUFFLE(flag)                                           \
    "tell application \"Spotify\"\n"                                            \
    "    if not shuffling enabled then return \"nimbrel.player.unsupported\"\n" \
    "    set shuffling to " flag                                                \
    "\n"                                                                        \
    "end tell"

// The reads of artist, album and duration that both metadata queries make, each falling back to
// its default, and the start of the track id's read.
#define NIMBREL_TRACK_FIELDS                                                   \
    "    set artistText to \"\"\n"                                             \
    "    try\n"                                                                \
    "        set v to artist of t\n"                                           \
    "        if v is not missing value then set artistText to (v as text)\n"   \
    "    end try\n"                                                            \
    "    set albumText to \"\"\n"                                              \
    "    try\n"                                                                \
    "        set v to album of t\n"                                            \
    "        if v is not missing value then set albumText to (v as text)\n"    \
    "    end try\n"                                                            \
    "    set durationText to \"0\"\n"                                          \
    "    try\n"                                                                \
    "        set v to duration of t\n"                                         \
    "        if v is not missing value then set durationText to (v as text)\n" \
    "    end try\n"                                                            \
    "    set trackIDText to \"\"\n"                                            \
    "    try\n"

// The state starts as paused and becomes playing also for fast forwarding and rewinding, because
// the parser knows only those two words. Reads outside a try block (track, name, player position)
// end the script with an error when they fail. Artist, album, duration, id and the two flags each
// have their own try block and a default, so one failed read leaves the number of fields at nine.
// The shared macro ends inside an open try block, which the persistent ID read after it completes
// and closes.
const std::string_view musicMetadata =
    "tell application \"Music\"\n"
    "\tset sep to character id 31\n"
    "\tset ps to player state\n"
    "\tif ps is stopped then return \"stopped\"\n"
    "\tset stateText to \"paused\"\n"
    "\tif ps is playing then set stateText to \"playing\"\n"
    "\tif ps is fast forwarding then set stateText to \"playing\"\n"
    "\tif ps is rewinding then set stateText to \"playing\"\n"
    "    -- A failed track read is a transient query failure, not proof of stop.\n"
    "    set t to current track\n" NIMBREL_TRACK_FIELDS
    "        set v to persistent ID of t\n"
    "        if v is not missing value then set trackIDText to (v as text)\n"
    "    end try\n"
    "    set shuffleText to \"\"\n"
    "    try\n"
    "        set shuffleText to (shuffle enabled as text)\n"
    "    end try\n"
    "    set favoriteText to \"\"\n"
    "    try\n"
    "        set favoriteText to (favorited of t as text)\n"
    "    end try\n"
    "    return stateText & sep & (name of t as text) & sep & artistText & sep & albumText & sep & "
    "((player position) as text) & sep & durationText & sep & trackIDText & sep & shuffleText & sep & "
    "favoriteText\n"
    "end tell";

// Both commands set a value instead of toggling it, so running one twice has the same effect as
// running it once.
const std::string_view musicFavoriteOn = NIMBREL_MUSIC_FAVORITE("true");
const std::string_view musicFavoriteOff = NIMBREL_MUSIC_FAVORITE("false");

// An error in the raw data read leads to the plain data read; if that fails too, or there is no
// artwork or no track, the outer handler answers with the empty text, so a failed read inside it
// does not surface as a script error.
const std::string_view musicArtwork =
    "tell application \"Music\"\n"
    "    try\n"
    "        set currentArtwork to artwork 1 of current track\n"
    "        try\n"
    "            return (raw data of currentArtwork)\n"
    "        on error\n"
    "            return (data of currentArtwork)\n"
    "        end try\n"
    "    on error\n"
    "        return \"\"\n"
    "    end try\n"
    "end tell";

// The artwork address stands before shuffle, since the parser takes index 7 as the address and 8
// as shuffle for this provider. Where shuffling is not enabled the shuffle text stays empty, which
// is read as unknown and not as off. The duration is sent as the player gives it, and the parser
// does the conversion to seconds.
const std::string_view spotifyMetadata =
    "tell application \"Spotify\"\n"
    "\tset sep to character id 31\n"
    "\tset ps to player state\n"
    "\tif ps is stopped then return \"stopped\"\n"
    "\tset stateText to \"paused\"\n"
    "\tif ps is playing then set stateText to \"playing\"\n"
    "    -- A failed track read must propagate, not clear/retarget the card.\n"
    "    set t to current track\n" NIMBREL_TRACK_FIELDS
    "        set v to id of t\n"
    "        if v is not missing value then set trackIDText to (v as text)\n"
    "    end try\n"
    "\tset aw to \"\"\n"
    "\ttry\n"
    "\t\tset aw to artwork url of t as text\n"
    "\tend try\n"
    "    set shuffleText to \"\"\n"
    "    try\n"
    "        -- Podcasts/ads and other contexts may not support shuffle.\n"
    "        if shuffling enabled then set shuffleText to (shuffling as text)\n"
    "    end try\n"
    "    return stateText & sep & (name of t as text) & sep & artistText & sep & albumText & sep & "
    "((player position) as text) & sep & durationText & sep & trackIDText & sep & aw & sep & shuffleText\n"
    "end tell";

// Like the favourite commands, these set a fixed state, but each passes the macro's guard first.
const std::string_view spotifyShuffleOn = NIMBREL_SPOTIFY_SHUFFLE("true");
const std::string_view spotifyShuffleOff = NIMBREL_SPOTIFY_SHUFFLE("false");

#undef NIMBREL_MUSIC_FAVORITE
#undef NIMBREL_SPOTIFY_SHUFFLE
#undef NIMBREL_TRACK_FIELDS

}  // namespace nimbrel::PlayerScriptTexts
