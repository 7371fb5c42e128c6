#include "services/updater/updatestage.h"

#include "services/logs/writelog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The installer script's own answers when it settles a stage.
constexpr int kSettledUnchanged = 0;
constexpr int kSettledNew = 3;
constexpr int kSettledOld = 4;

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

// What is left of the time limit for a wait: -1 for a start that waits as long as it takes.
int msLeft(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? -1 : int(qMax<qint64>(deadline.remainingTime(), 0));
}

// Runs the script the cut install kept, in a process group of its own so that a time limit stops its
// tools with it, and hands it the folder's lock: the script holds the lock with this start, and on its own
// should the start be killed, until its work is done.
int runKeptScript(const QString &script, const QString &programFile, const QString &archiveFolder,
                  const FolderLock &lock, const QDeadlineTimer &deadline)
{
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
    if (!run.waitForStarted(deadline.isForever() ? -1 : qMax(msLeft(deadline), 1000)))
        return -1;
    // A resume cut by the time limit is one more cut, which the next start settles again.
    if (!run.waitForFinished(msLeft(deadline))) {
        ::kill(-pid_t(run.processId()), SIGKILL);
        run.waitForFinished(5000);
        return -1;
    }
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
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

UpdateStage::Outcome settleLocked(const QString &stagePath, const QString &programFile, const QString &archiveFolder,
                                  const FolderLock &lock, const QDeadlineTimer &deadline)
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
        QDir(stagePath).removeRecursively();
        return Outcome::Nothing;
    }
    const int answer = runKeptScript(keptScript, programFile, archiveFolder, lock, deadline);
    switch (answer) {
    case kSettledUnchanged:
        return Outcome::Nothing;
    case kSettledNew:
        logSettled(QStringLiteral("ok"), QStringLiteral("build=new"));
        return Outcome::NewBuild;
    case kSettledOld:
        logSettled(QStringLiteral("ok"), QStringLiteral("build=old"));
        return Outcome::OldBuild;
    default:
        logSettled(QStringLiteral("error"), QStringLiteral("code=%1").arg(answer));
        return Outcome::Unsettled;
    }
}

} // namespace

QString UpdateStage::folderOf(const QString &programFolder)
{
    return programFolder + QStringLiteral("/.update_stage");
}

UpdateStage::Outcome UpdateStage::settle(const QString &programFile, const QString &archiveFolder, int timeoutMs)
{
    const QString programFolder = QFileInfo(programFile).absolutePath();
    const QString stage = folderOf(programFolder);
    // The usual start, with nothing to settle, takes one look and no lock.
    if (!entryExists(stage))
        return Outcome::Nothing;
    const QDeadlineTimer deadline(timeoutMs);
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
    return settleLocked(stage, programFile, archiveFolder, lock, deadline);
}

bool UpdateStage::installAtWork(const QString &programFolder)
{
    // The lock is only tried where a stage shows an install, and let go at once.
    return entryExists(folderOf(programFolder)) && FolderLock(programFolder).busy();
}

bool UpdateStage::settleForStart(const QString &programFile, const QStringList &arguments, const QString &archiveFolder,
                                 int timeoutMs)
{
    switch (settle(programFile, archiveFolder, timeoutMs)) {
    case Outcome::NewBuild:
        // This process may still be the build it started as: the new build starts in its place.
        QProcess::startDetached(programFile, arguments);
        return false;
    case Outcome::InstallAtWork:
        // The folder is changing under this process; the install starts the program once it is done.
        return false;
    default:
        return true;
    }
}
