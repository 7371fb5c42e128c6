#include "services/updater/updatestage.h"

#include "services/logs/writelog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The installer script's own answers when it settles a stage, the one of a settling whose tools were still
// at work on the folder when they were given up, and the one of a kept script ended by a signal.
constexpr int kSettledUnchanged = 0;
constexpr int kSettledNew = 3;
constexpr int kSettledOld = 4;
constexpr int kToolsLeftAtWork = -2;
constexpr int kKeptScriptKilled = -3;

// How many times a start runs the kept script when it is killed on its way each time.
constexpr int kKeptScriptRuns = 3;

// How long what is left of a cut settling may take to end once it is told to: a tool killed inside a write
// to a failing card ends only when the card answers.
constexpr int kLeftToolsEndMs = 60000;

// The stage's own entries; any of them that is a link was not made by the installer.
const char *const kStageEntries[] = {"update.sh", "update.sh.tmp", "plan", "plan.tmp", "placed",
                                     "placed.tmp", "back",      "back.tmp", "new",  "old"};

void logSettled(const QString &status, const QString &detail)
{
    writeLog(QStringLiteral("[UPDATER] op=resume status=%1 %2").arg(status, detail), QStringLiteral("updatestage"),
             QStringLiteral("UpdateStage::settle"), __LINE__,
             status == QLatin1String("error") ? LogLevel::Warning : LogLevel::Info);
}

// Whether anything, a dangling link too, stands at the path: one look, links not followed.
bool entryExists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The descriptor on which the kept script is handed the folder's lock, as the script expects it.
constexpr int kHandedLock = 9;

// The lock an install or a settling holds on the program's folder for the whole of its work, the same
// one the installer script takes: on the folder itself, so that it leaves nothing there, and it goes with
// the last process that holds it however that ends. It is taken at once or not at all: whoever holds it
// is at work on the folder.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        int taken;
        while ((taken = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        m_held = taken == 0;
        m_busy = taken != 0 && errno == EWOULDBLOCK;
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool held() const { return m_held; }
    // Another install or settling holds the folder.
    bool busy() const { return m_busy; }
    int descriptor() const { return m_fd; }

private:
    int m_fd;
    bool m_held = false;
    bool m_busy = false;
};

// While it lives, this process takes in the kept script's tools that outlive the script, as their parent,
// so that it can wait for them; the process is as it was again afterwards.
class ToolsAdopted
{
public:
    ToolsAdopted()
    {
        if (::prctl(PR_GET_CHILD_SUBREAPER, &m_before) != 0)
            m_before = 0;
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    ~ToolsAdopted() { ::prctl(PR_SET_CHILD_SUBREAPER, m_before); }
    ToolsAdopted(const ToolsAdopted &) = delete;
    ToolsAdopted &operator=(const ToolsAdopted &) = delete;

private:
    int m_before = 0;
};

// Ends what is left of the kept script's process group and waits until none of it is left, at most the
// time given. A script killed on its way (a cut, the system short of memory) ends before the tool it ran,
// which may still change the folder with the lock open; a script that ended itself leaves nothing.
bool toolsEnded(pid_t group, int ms)
{
    ::kill(-group, SIGKILL);
    const QDeadlineTimer deadline(ms);
    for (;;) {
        // The tools left are this process's own, taken in when the script ended.
        const pid_t ended = ::waitpid(-group, nullptr, WNOHANG);
        if (ended > 0 || (ended < 0 && errno == EINTR))
            continue;
        // None is this process's own any more: one that was not taken in is waited for until it is gone.
        if (ended < 0 && ::kill(-group, 0) != 0 && errno == ESRCH)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
}

// Runs the script the cut install kept, in a process group of its own, and hands it the folder's lock: the
// script holds the lock with this start, and on its own should the start be killed, until its work is
// done. It is waited for as long as it works, however slow the card: a settling stopped on its way would
// leave the program a mix of two builds. Past the time given, the wait is noted in the log.
int runKeptScript(const QString &script, const QString &programFile, const QString &archiveFolder,
                  const FolderLock &lock, int slowAfterMs)
{
    const ToolsAdopted adopted;
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VL4_UPDATE_LOCKED"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    const int lockFd = lock.descriptor();
    run.setChildProcessModifier([lockFd] {
        ::setpgid(0, 0);
        // A duplicate is open across exec; the descriptor itself only once it is told to be.
        if (lockFd == kHandedLock)
            ::fcntl(lockFd, F_SETFD, 0);
        else
            ::dup2(lockFd, kHandedLock);
    });
    run.start(QStringLiteral("sh"), {script, QStringLiteral("--resume"), programFile, archiveFolder});
    if (!run.waitForStarted(-1))
        return -1;
    const pid_t group = pid_t(run.processId());
    if (!run.waitForFinished(slowAfterMs)) {
        logSettled(QStringLiteral("slow"), QStringLiteral("ms=%1").arg(slowAfterMs));
        run.waitForFinished(-1);
    }
    // A killed script is one more cut, which is settled again once nothing of it is at work.
    if (!toolsEnded(group, kLeftToolsEndMs))
        return kToolsLeftAtWork;
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : kKeptScriptKilled;
}

// Where the installer leaves the reason of an install that did not happen: beside the archive folder.
QString reasonFileOf(const QString &archiveFolder)
{
    return QFileInfo(QDir::cleanPath(archiveFolder)).absolutePath() + QStringLiteral("/update.failed");
}

// Leaves the reason of an install that did not happen where the installer leaves it, beside the archive
// folder, on the disk before the stage that tells it goes.
void leaveReason(const QString &archiveFolder, const QString &reason)
{
    const QString reasonFile = reasonFileOf(archiveFolder);
    QDir().mkpath(QFileInfo(reasonFile).path());
    QSaveFile failure(reasonFile);
    if (failure.open(QIODevice::WriteOnly) && failure.write(reason.toUtf8() + '\n') > 0)
        failure.commit();
}

// Whether the install that made the stage was cut before its reason was on the disk: it makes the stage
// closed to its owner's writes until then.
bool madeClosed(const QString &stagePath)
{
    struct stat info;
    return ::lstat(QFile::encodeName(stagePath).constData(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

// Removes the stage's own entries that are links, as links; false when one stays.
bool removeLinkedEntries(const QString &stage)
{
    for (const char *name : kStageEntries) {
        const QString entry = stage + u'/' + QLatin1String(name);
        if (QFileInfo(entry).isSymLink() && !QFile::remove(entry))
            return false;
    }
    return true;
}

// Settles the stage once; nothing when the kept script was killed on its way.
std::optional<UpdateStage::Outcome> settleOnce(const QString &stagePath, const QString &programFile,
                                               const QString &archiveFolder, const FolderLock &lock, int slowAfterMs)
{
    using Outcome = UpdateStage::Outcome;
    // Another start may have settled it between the look at the stage and the lock.
    if (!entryExists(stagePath))
        return Outcome::Nothing;
    const QFileInfo stage(stagePath);
    if (stage.isSymLink() || !stage.isDir()) {
        // Not a stage the installer made: whatever it leads to is left alone.
        if (QFile::remove(stagePath))
            return Outcome::Nothing;
        logSettled(QStringLiteral("error"), QStringLiteral("code=foreign-stage"));
        return Outcome::Unsettled;
    }
    if (!removeLinkedEntries(stagePath)) {
        logSettled(QStringLiteral("error"), QStringLiteral("code=foreign-stage"));
        return Outcome::Unsettled;
    }
    const QString keptScript = stagePath + QStringLiteral("/update.sh");
    if (!QFileInfo(keptScript).isFile()) {
        // The script is kept before the install writes its plan and removed after the plan and the old
        // entries: without it the stage holds the new build only, or the marker of a settled install.
        if (entryExists(stagePath + QStringLiteral("/plan")) || entryExists(stagePath + QStringLiteral("/old"))) {
            logSettled(QStringLiteral("error"), QStringLiteral("code=no-installer"));
            return Outcome::Unsettled;
        }
        // The program was not touched either way; an install cut before it said why is said to have been
        // cut, as the installer's own settling says it.
        const bool cutUnsaid = madeClosed(stagePath);
        if (cutUnsaid)
            leaveReason(archiveFolder, QStringLiteral("the install was cut before it put anything in place"));
        QDir(stagePath).removeRecursively();
        if (!cutUnsaid)
            return Outcome::Nothing;
        logSettled(QStringLiteral("ok"), QStringLiteral("build=old"));
        return Outcome::OldBuild;
    }
    const int answer = runKeptScript(keptScript, programFile, archiveFolder, lock, slowAfterMs);
    switch (answer) {
    case kSettledUnchanged:
        return Outcome::Nothing;
    case kSettledNew:
        logSettled(QStringLiteral("ok"), QStringLiteral("build=new"));
        return Outcome::NewBuild;
    case kSettledOld:
        logSettled(QStringLiteral("ok"), QStringLiteral("build=old"));
        return Outcome::OldBuild;
    case kToolsLeftAtWork:
        // A tool of the settling still changes the folder: the program must not run over it.
        logSettled(QStringLiteral("error"), QStringLiteral("code=tools-at-work"));
        return Outcome::InstallAtWork;
    case kKeptScriptKilled:
        return std::nullopt;
    default:
        logSettled(QStringLiteral("error"), QStringLiteral("code=%1").arg(answer));
        return Outcome::Unsettled;
    }
}

// Settles the stage with the folder's lock held. A kept script killed on its way (the system short of memory, a
// kill) is one more cut, and the script is made to be run again from whatever it left: the start settles again
// before it decides, so that it goes on as the program only over one build whole.
UpdateStage::Outcome settleLocked(const QString &stagePath, const QString &programFile, const QString &archiveFolder,
                                  const FolderLock &lock, int slowAfterMs)
{
    using Outcome = UpdateStage::Outcome;
    for (int run = 1; run <= kKeptScriptRuns; ++run) {
        const std::optional<Outcome> settled = settleOnce(stagePath, programFile, archiveFolder, lock, slowAfterMs);
        if (!settled) {
            logSettled(QStringLiteral("killed"), QStringLiteral("run=%1").arg(run));
            continue;
        }
        if (run == 1 || *settled != Outcome::Nothing)
            return *settled;
        // The killed script was removing the stage of the install it had settled: one it finished leaves no
        // reason, one it took back leaves its reason. This process may still be the build it started as, so
        // a new build is started in its place.
        const bool takenBack = QFileInfo::exists(reasonFileOf(archiveFolder));
        logSettled(QStringLiteral("ok"), takenBack ? QStringLiteral("build=old") : QStringLiteral("build=new"));
        return takenBack ? Outcome::OldBuild : Outcome::NewBuild;
    }
    // Killed at every run, it may have left the folder a mix: the program does not run over it, and the next
    // start settles it.
    logSettled(QStringLiteral("error"), QStringLiteral("code=killed runs=%1").arg(kKeptScriptRuns));
    return Outcome::InstallAtWork;
}

} // namespace

QString UpdateStage::folderOf(const QString &programFolder)
{
    return programFolder + QStringLiteral("/.update_stage");
}

UpdateStage::Outcome UpdateStage::settle(const QString &programFile, const QString &archiveFolder, int slowAfterMs)
{
    const QString programFolder = QFileInfo(programFile).absolutePath();
    const QString stage = folderOf(programFolder);
    // The usual start, with nothing to settle, takes one look and no lock.
    if (!entryExists(stage))
        return Outcome::Nothing;
    const FolderLock lock(programFolder);
    if (lock.busy()) {
        // An install, or another start's settling, is at work: nothing of what it has written so far says
        // how it ends, and it starts the program when it is done.
        logSettled(QStringLiteral("busy"), QStringLiteral("code=locked"));
        return Outcome::InstallAtWork;
    }
    if (!lock.held()) {
        logSettled(QStringLiteral("error"), QStringLiteral("code=unlockable"));
        return Outcome::Unsettled;
    }
    return settleLocked(stage, programFile, archiveFolder, lock, slowAfterMs);
}

bool UpdateStage::installAtWork(const QString &programFolder)
{
    // The lock is only tried where a stage shows an install, and let go at once.
    return entryExists(folderOf(programFolder)) && FolderLock(programFolder).busy();
}

bool UpdateStage::settleForStart(const QString &programFile, const QStringList &arguments, const QString &archiveFolder,
                                 int slowAfterMs)
{
    switch (settle(programFile, archiveFolder, slowAfterMs)) {
    case Outcome::NewBuild:
        // This process may still be the build it started as: the new build starts in its place.
        QProcess::startDetached(programFile, arguments);
        return false;
    case Outcome::InstallAtWork:
        // The folder is changing under this process; the install starts the program once it is done, and
        // once the tools of a cut settling have ended, the next start settles what they left.
        return false;
    default:
        return true;
    }
}
