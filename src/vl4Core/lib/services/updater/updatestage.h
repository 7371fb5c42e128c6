#pragma once

#include <QString>

// The stage the installer script keeps in the program's folder while it puts a new build in place: the
// extracted build, the entries it replaces, its plan and a copy of the script itself. A cut (power lost,
// the terminal switched off) can leave an install half done there, and the program may then be a mix of
// two builds, so its start settles the stage before it reads anything else of the folder:
//
//     if (UpdateStage::settle(program, UpdateTerminalService::localUpdateFolder() + "/archive")
//         == UpdateStage::Outcome::NewBuild)
//         ...start the program again, as the build now on the disk
//
// The kept script finishes the install from its plan, or takes it back when a step of it fails; an
// install taken back is reported by the updater as any failed one. One install or settling works on a
// program's folder at a time: a start that finds another at work waits for it, within its time limit. A
// stage, or an entry of it, that is a link is removed as a link and never followed.
class UpdateStage
{
public:
    enum class Outcome {
        Nothing,   // no stage, or only work of an install that had not touched the program yet
        NewBuild,  // the cut install is finished: the folder holds the new build
        OldBuild,  // the cut install is taken back, its reason left for the updater to report
        Unsettled, // the stage could not be settled; it stays, with what it keeps of the old build
    };

    // The stage of the program in that folder.
    static QString folderOf(const QString &programFolder);
    // Settles what a cut install left beside the program file and waits for it, at most the time given
    // in all (a negative one waits as long as it takes); the reason of an install taken back goes beside the archive folder, where the installer
    // leaves it.
    static Outcome settle(const QString &programFile, const QString &archiveFolder, int timeoutMs = 120000);
};
