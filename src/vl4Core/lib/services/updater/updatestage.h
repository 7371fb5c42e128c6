#pragma once

#include <QString>
#include <QStringList>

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
// install taken back is reported by the updater as any failed one. The start waits for it as long as it
// works, and for every tool it ran, so that the program never runs over a folder that is changing; a kept
// script killed on its way is one more cut, which the start settles again before it decides. One
// install or settling works on a program's folder at a time, holding a lock on the folder for as long as it
// works: a start that finds one at work leaves it alone and does not run, since the install, or the
// settling start, starts the program when it is done. A stage, or an entry of it, that is a link is
// removed as a link and never followed.
class UpdateStage
{
public:
    enum class Outcome {
        Nothing,   // no stage, or only work of an install that had not touched the program yet
        NewBuild,  // the cut install is finished: the folder holds the new build
        OldBuild,  // the cut install is taken back, its reason left for the updater to report
        Unsettled, // the stage could not be settled; it stays, with what it keeps of the old build
        InstallAtWork, // an install or another start's settling is at work on the folder, and left alone, or a
                       // tool of this start's own cut settling would not end, or its kept script was killed at
                       // every run: the next start settles what they left
    };

    // The stage of the program in that folder.
    static QString folderOf(const QString &programFolder);
    // Settles what a cut install left beside the program file and waits for it as long as it works; past
    // the time given (none when negative) the wait is noted in the log. The reason of an install taken back
    // goes beside the archive folder, where the installer leaves it.
    static Outcome settle(const QString &programFile, const QString &archiveFolder, int slowAfterMs = 120000);
    // Whether an install or a settling holds the program's folder now.
    static bool installAtWork(const QString &programFolder);
    // The program's start: settles the stage and tells whether this process goes on as the program. When
    // the settling put the new build in place, that build is started with the arguments given instead;
    // while an install is at work, nothing is, as the install starts the program when it is done.
    static bool settleForStart(const QString &programFile, const QStringList &arguments, const QString &archiveFolder,
                               int slowAfterMs = 120000);
};
