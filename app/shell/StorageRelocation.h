#pragma once

#include "app/shell/StorageFolders.h"
#include "app/shell/StorageLocations.h"
#include "platform/files/BackgroundFileWriter.h"

namespace nimbrel {

// Moves the files that earlier versions kept in the data home (and the second state file of the config
// folder) to the folders where they now belong, once, at the start of a run and before any owner reads
// its file: "settings.json" and its set-aside copies to the config folder, "timer.json", the state file
// and the lock card's report to the state folder. Nothing else of the earlier folder is touched. The two
// state files of earlier versions become one; where both hold a key, the config folder's value wins, as
// it is a choice the person made (the window's frame and tab, the dismissed warning) while the other
// file's are dates the release check learns again.
//
// A file is moved safely: its bytes are read (a regular file of no more than its owner reads, never a
// symbolic link), written at the new place, read back, and only when they read back the same is the
// earlier file removed. When any step fails (the new folder cannot be made, a write fails or reads back
// otherwise, a link, a folder or a special file at either place, a link elsewhere in the folders that
// leads to the earlier file), the earlier file stays where it is and stays in use, and the log says why;
// the next run tries again; the log names the folder of the file in use, and that of the other earlier
// file that kept it there. A file already at the new place is the one used: the earlier ones are
// removed only when it holds all they hold (a move that stopped before its removals). An earlier file
// that is the file at its new place, by another path (two XDG homes that are one folder, a link), is
// neither moved nor removed (the other state file joins it there); by a name of its own in the earlier
// folder (a hard link), that name is removed. Folders the move makes are open to the user only;
// earlier folders left empty are removed. The temporary files that killed writes left beside the files it moves, and
// beside the state file and the report (which no owner tidies at its start), are removed on the file writer,
// and there the program's own folders, where they are open to others, are closed to all but the user.
class StorageRelocation {
public:
    // Runs on the file writer, after what was asked of it before, and waits for it; where no earlier folder
    // and no earlier defaults file is there (looked at on the calling thread), it gives the places of now
    // at once. The removal of the temporary files is only asked of the writer, never waited for.
    static StorageLocations relocate(BackgroundFileWriter& writer, const StorageFolders& folders);
};

}  // namespace nimbrel
