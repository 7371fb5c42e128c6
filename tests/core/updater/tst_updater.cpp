#include "fakecloudserver.h"
#include "recordedlog.h"
#include "testsupport.h"

#include "services/env/appenv.h"
#include "services/updater/updatestage.h"
#include "services/updater/updateterminalservice.h"
#include "services/vlapi/httprunners.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;
Q_DECLARE_METATYPE(FakeCloudServer::Answer)
Q_DECLARE_METATYPE(std::function<void(bool)>)

namespace {

const QString kHost = QStringLiteral("updates.") + FakeCloudServer::cloudHost();
const QString kIndex = QStringLiteral("/terminal/master/repository/Updates.xml");
// The repository names an archive by its folder, a slash and the package: two slashes in a row.
const QString kArchive = QStringLiteral("/waiter/master/repository//pkg/1.2.0-145content.7z");

QByteArray index(const QString &version, const QString &archives)
{
    return QStringLiteral("<Updates><PackageUpdate><Name>pkg</Name><Version>%1</Version>"
                          "<DownloadableArchives>%2</DownloadableArchives></PackageUpdate></Updates>")
        .arg(version, archives)
        .toUtf8();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Bytes that 7-Zip cannot squeeze, so that the archive and its extraction are as large as the build.
QByteArray incompressible(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

const QByteArray kNewLibrary = incompressible(1 << 20, 145);

// A 7-Zip archive made by 7za as the repository's are: the folder "content", which replaces the program's
// folder of that name, and a new library for the program's folder "lib", which is merged file by file.
QByteArray makeArchive(const QString &workFolder)
{
    const QString source = workFolder + "/source";
    writeFile(source + "/content/new.txt", "new build");
    writeFile(source + "/lib/libvl4.so", kNewLibrary);
    const QString archive = workFolder + "/content.7z";
    QProcess zip;
    zip.setWorkingDirectory(source);
    zip.start("7za", {"a", archive, "content", "lib"});
    if (!zip.waitForFinished(60000) || zip.exitCode() != 0)
        qFatal("7za failed: %s", zip.readAll().constData());
    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every entry under the folder, hidden ones too: a file with the SHA-256 of its bytes, a folder with "/".
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        QFile file(path);
        if (entries.fileInfo().isDir())
            contents.insert(relative, "/");
        else if (file.open(QIODevice::ReadOnly))
            contents.insert(relative, sha256(file.readAll()));
    }
    return contents;
}

// An installed program: its executable notes that it was started, beside a folder the archive replaces,
// a library folder the archive adds to, and a file of its own.
QString makeProgram(const QString &folder, const QString &startedMarker)
{
    QDir(folder).removeRecursively();
    const QString program = folder + "/vl4App";
    writeFile(folder + "/content/old.txt", "old build");
    writeFile(folder + "/lib/libvl4.so", incompressible(64 * 1024, 144));
    writeFile(folder + "/lib/libother.so", "other library");
    writeFile(folder + "/keep.txt", "kept");
    writeFile(program, "#!/bin/sh\necho started > '" + startedMarker.toUtf8() + "'\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(startedMarker);
    return program;
}

// What the program's folder holds once the archive is installed over the one makeProgram made.
QMap<QString, QByteArray> newBuildOf(QMap<QString, QByteArray> oldBuild)
{
    oldBuild.remove("content/old.txt");
    oldBuild.insert("content/new.txt", sha256("new build"));
    oldBuild.insert("lib/libvl4.so", sha256(kNewLibrary));
    return oldBuild;
}

// "old" or "new" when the contents are one build whole and nothing else, else the entries that differ from
// either build: each as it is in the old or the new one, missing from both, or in neither.
QString buildOf(const QMap<QString, QByteArray> &contents, const QMap<QString, QByteArray> &oldBuild)
{
    const QMap<QString, QByteArray> newBuild = newBuildOf(oldBuild);
    if (contents == oldBuild)
        return QStringLiteral("old");
    if (contents == newBuild)
        return QStringLiteral("new");
    QStringList names = oldBuild.keys() + newBuild.keys() + contents.keys();
    names.removeDuplicates();
    names.sort();
    QStringList entries;
    for (const QString &name : std::as_const(names)) {
        if (name.startsWith(QLatin1String(".update_stage/")))
            continue;
        const auto sameIn = [&](const QMap<QString, QByteArray> &build) {
            return contents.contains(name) ? build.value(name) == contents.value(name) : !build.contains(name);
        };
        const bool asOld = sameIn(oldBuild);
        const bool asNew = sameIn(newBuild);
        if (!asOld || !asNew)
            entries.append(name + (asOld                     ? " (old)"
                                   : asNew                   ? " (new)"
                                   : contents.contains(name) ? " (neither)"
                                                             : " (missing)"));
    }
    return QStringLiteral("a mix: ") + entries.join(QStringLiteral(", "));
}

// The build the folder holds, as buildOf tells it.
QString buildIn(const QString &folder, const QMap<QString, QByteArray> &oldBuild)
{
    return buildOf(contentsOf(folder), oldBuild);
}

QByteArray damaged(QByteArray archive)
{
    archive.replace(archive.size() / 2, 64, QByteArray(64, '\0'));
    return archive;
}

// A copy of the folder as the kernel holds it, hard links among its files kept.
bool copyFolder(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    return QProcess::execute("cp", {"-a", "--", from, to}) == 0;
}

// Faults the shim injects into a run over a program's folder, counted over every process of the run: the
// installer script or a start of the program, and every tool they run. A run with none only counts.
struct Faults
{
    int cutAt = 0;         // the run's process group is killed right after this change
    int holdAt = 0;        // the run waits right after this change until it is released
    int killShellAt = 0;   // the shell of a script the run started is killed alone right after this change...
    int killShellFrom = 0; // ...or after this one and every one past it...
    bool stopTool = false; // ...and the tool that made the change stops there
    int refuseAt = 0;      // this attempt at a change, or at a file's first write, fails with an I/O error
    int fullAfter = 0;     // once this change is made the disk is full...
    int room = 0;          // ...but for this many bytes
    QString log;       // where each change is written, its number and path a line
};

// Beside the folder, so that the shim never counts its own writes.
QString counterOf(const QString &folder)
{
    return folder + "-faults";
}

// What the shim counted over the last run on the folder: the changes made, the attempts at one and the shells
// it killed.
struct Counted
{
    int changes = 0;
    int attempts = 0;
    int shellsKilled = 0;
};

Counted countedOver(const QString &folder)
{
    QFile counter(counterOf(folder));
    counter.open(QIODevice::ReadOnly);
    const QList<QByteArray> numbers = counter.readAll().simplified().split(' ');
    return {numbers.value(0).toInt(), numbers.value(1).toInt(), numbers.value(3).toInt()};
}

// Starts the program in a process group of its own; with faults, the shim watches the folder for them. An
// install's watch, when given, is handed to it as the program that starts an install hands it over.
void startWatched(QProcess &process, const QString &program, const QStringList &arguments, const QString &folder,
                  const Faults *faults, int installWatch = -1)
{
    if (faults) {
        writeFile(counterOf(folder), "0 0 0\n");
        QFile::remove(counterOf(folder) + ".held");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", VL4_FAULT_SHIM);
        // A start built with AddressSanitizer finds the shim loaded before the sanitizer's runtime.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        environment.insert("VL4_CUT_FOLDER", QFileInfo(folder).canonicalFilePath());
        environment.insert("VL4_CUT_COUNTER", counterOf(folder));
        const std::pair<const char *, int> settings[] = {{"VL4_CUT_AT", faults->cutAt},
                                                         {"VL4_HOLD_AT", faults->holdAt},
                                                         {"VL4_KILL_SHELL_AT", faults->killShellAt},
                                                         {"VL4_KILL_SHELL_FROM", faults->killShellFrom},
                                                         {"VL4_STOP_TOOL", int(faults->stopTool)},
                                                         {"VL4_REFUSE_AT", faults->refuseAt},
                                                         {"VL4_FULL_AFTER", faults->fullAfter},
                                                         {"VL4_FULL_ROOM", faults->room}};
        for (const auto &[name, value] : settings)
            if (value > 0)
                environment.insert(name, QString::number(value));
        if (!faults->log.isEmpty())
            environment.insert("VL4_CUT_LOG", faults->log);
        process.setProcessEnvironment(environment);
    }
    process.setChildProcessModifier([installWatch] {
        ::setpgid(0, 0);
        if (installWatch >= 0)
            ::dup2(installWatch, 8);
    });
    process.start(program, arguments);
    // The run's group: the run and every tool it starts, each of which may hold the folder's lock.
    process.setProperty("group", qint64(process.processId()));
}

// The processes of this machine that match, read from /proc: each one's id and its status line, past
// its name ("S 1 1234 ...": state, parent, group).
QList<pid_t> processesWhere(const std::function<bool(pid_t, const QList<QByteArray> &)> &matches)
{
    QList<pid_t> found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        if (!isProcess || pid == ::getpid())
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && matches(pid, fields))
            found.append(pid);
    }
    return found;
}

// Whether a process of the group still runs (a zombie's work is over).
bool groupRuns(pid_t group)
{
    return !processesWhere([group](pid_t, const QList<QByteArray> &fields) {
                return fields.at(0) != "Z" && fields.at(2).toInt() == group;
            }).isEmpty();
}

// The exit code of a run once it and all its group have ended, or -1 when it was killed. A tool killed with
// its run may still be on its way out with the folder's lock when the run itself has ended.
int endOf(QProcess &process)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000))
        qFatal("a run over the program's folder did not end");
    const pid_t group = pid_t(process.property("group").toLongLong());
    const QDeadlineTimer deadline(120000);
    while (group > 0 && ::kill(-group, 0) == 0 && groupRuns(group)) {
        if (deadline.hasExpired())
            qFatal("the tools of a run over the program's folder did not end");
        QThread::msleep(5);
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// One case's own folders: the installed program, the folder of the update's archives beside the one where a
// failed install leaves its reason, and the note the program leaves when it is started.
struct Site
{
    QString root;
    // Where the updater keeps the archives, when not beside the program.
    QString archiveFolder = QString();
    QString folder() const { return root + "/program"; }
    QString program() const { return folder() + "/vl4App"; }
    QString archives() const { return archiveFolder.isEmpty() ? root + "/update/archive" : archiveFolder; }
    QString report() const { return QFileInfo(archives()).path() + "/update.failed"; }
    // A line each time the program was started.
    QString started() const { return root + "/started"; }
};

Site makeSite(const QString &root, const QByteArray &archive, const QString &archiveFolder = QString())
{
    QDir(root).removeRecursively();
    const Site site{root, archiveFolder};
    makeProgram(site.folder(), site.started());
    // The same program in every site, so that one old build stands for all of them.
    writeFile(site.program(), "#!/bin/sh\necho started >> \"${0%/program/*}/started\"\n");
    writeFile(site.archives() + "/content.7z", archive);
    return site;
}

// What a start reads of the site: the program's folder and, unless left out, the reason left beside it; the
// archives only when asked for.
enum class Copied { Program = 0, Report = 1, Archives = 2, ReportAndArchives = 3 };

Site copySite(const Site &from, const QString &root, Copied what = Copied::Report)
{
    QDir(root).removeRecursively();
    const Site site{root};
    QDir().mkpath(site.archives());
    if (!copyFolder(from.folder(), site.folder()))
        qFatal("cannot copy %s", qPrintable(from.folder()));
    if ((int(what) & int(Copied::Report)) && QFile::exists(from.report()))
        QFile::copy(from.report(), site.report());
    if (int(what) & int(Copied::Archives))
        QFile::copy(from.archives() + "/content.7z", site.archives() + "/content.7z");
    return site;
}

// Runs the installer script as the quitting program starts it, over the site's program and archives: the
// exit code, or -1 when the faults killed it.
int runInstall(const QString &script, const QString &program, const QString &archives,
               const Faults *faults = nullptr)
{
    QProcess run;
    startWatched(run, "sh", {script, program, archives, QString()}, QFileInfo(program).path(), faults);
    return endOf(run);
}

int runInstall(const QString &script, const Site &site, const Faults *faults = nullptr)
{
    return runInstall(script, site.program(), site.archives(), faults);
}

// A start of the program over the site: the outcome it settles the stage with (0 nothing, 1 the new build,
// 2 the old build, 3 unsettled, 4 an install at work), or -1 when the faults killed it.
void beginStart(QProcess &start, const Site &site, const Faults *faults = nullptr)
{
    startWatched(start, VL4_UPDATE_START, {site.program(), site.archives(), "60000"}, site.folder(), faults);
}

int runStart(const Site &site, const Faults *faults = nullptr)
{
    QProcess start;
    beginStart(start, site, faults);
    return endOf(start);
}

// A start of the program as its main() makes it, over the site, that notes a settling slower than the time
// given: where the program goes on, the site's program runs in its place.
void beginProgramStart(QProcess &start, const Site &site, int slowAfterMs = 60000, const Faults *faults = nullptr)
{
    startWatched(start, VL4_UPDATE_START, {"--as-program", site.program(), site.archives(), QString::number(slowAfterMs)},
                 site.folder(), faults);
}

void runProgramStart(const Site &site)
{
    QProcess start;
    beginProgramStart(start, site);
    endOf(start);
}

// How many times the site's program was started.
int startsOf(const Site &site)
{
    QFile started(site.started());
    return started.open(QIODevice::ReadOnly) ? int(started.readAll().count('\n')) : 0;
}

// The processes that hold the folder itself open, as the holder of a lock on it does.
QList<pid_t> holdersOf(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return processesWhere([&path](pid_t pid, const QList<QByteArray> &) {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds + '/' + fd) == path)
                return true;
        return false;
    });
}

// The process group of the work held after a change, once the shim says which it is; 0 when none is held.
pid_t heldGroup(const QString &folder, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    do {
        QFile held(counterOf(folder) + ".held");
        if (held.open(QIODevice::ReadOnly)) {
            const pid_t group = held.readAll().trimmed().toInt();
            if (group > 0)
                return group;
        }
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return 0;
}

// Lets the held work go on and waits until all of it has ended.
bool releasedAndEnded(const QString &folder, pid_t group, int ms = 60000)
{
    QFile::remove(counterOf(folder) + ".held");
    QDeadlineTimer deadline(ms);
    while (groupRuns(group)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// What /proc tells of the process, past its name ("S 1 1234 ...": state, parent, group); nothing once it is gone.
QList<QByteArray> statusOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 2 ? fields : QList<QByteArray>();
}

// The lock's tool of an install that waits for the folder's lock while another holds it: it holds the folder
// open as it waits. 0 while none waits.
pid_t lockToolWaitingForTheFolder(const QString &folder)
{
    for (const pid_t holder : holdersOf(folder)) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(holder));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "flock" && !statusOf(holder).isEmpty())
            return holder;
    }
    return 0;
}

// The process group of an install that waits for the folder's lock while another holds it. 0 while none waits.
pid_t groupWaitingForTheFolder(const QString &folder)
{
    const pid_t tool = lockToolWaitingForTheFolder(folder);
    return tool > 0 ? pid_t(statusOf(tool).value(2).toInt()) : 0;
}

// Waits until the condition holds, at most the time given: whether it does.
bool waitedUntil(const std::function<bool()> &condition, int ms = 60000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Starts the installer as the program's own runner does: this process's child, in a session of its own, its
// input from nothing and the watch handed over as its descriptor 8; besides, any process may trace it. Its
// process id, or 0 when it did not start.
pid_t startAsTheProgramDoes(const QString &program, const QStringList &arguments, int installWatch)
{
    // Found before the fork: the child only hands over its descriptors and runs it.
    QList<QByteArray> words{QFile::encodeName(QStandardPaths::findExecutable(program))};
    for (const QString &argument : arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t install = ::fork();
    if (install == 0) {
        ::setsid();
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(installWatch, 8);
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    }
    return install > 0 ? install : 0;
}

// Whether the folder watched for opens was itself opened since the last call.
bool folderOpened(int opens)
{
    alignas(inotify_event) char events[4096];
    bool opened = false;
    for (ssize_t got; (got = ::read(opens, events, sizeof events)) > 0;) {
        for (const char *at = events; at < events + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            opened = opened || ((event->mask & IN_OPEN) && event->len == 0);
            at += sizeof(inotify_event) + event->len;
        }
    }
    return opened;
}

// The process that traces the one given, as /proc tells it; 0 when none does.
pid_t tracerOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return pid_t(line.mid(10).trimmed().toInt());
    return 0;
}

// A tracer of the process given, which holds the news of its end from its parent for as long as it lives: the end
// of a traced process is told to its tracer first, and to its parent only once the tracer lets it go. So the
// process has ended and let go of all it held, but its parent cannot wait for it yet, as for a moment at the end
// of every process.
class EndNewsHeld
{
public:
    explicit EndNewsHeld(pid_t traced)
    {
        m_tracer = ::fork();
        if (m_tracer == 0) {
            // It holds nothing of this process open, the install's watch least of all.
            ::close_range(0, ~0U, 0);
            if (::ptrace(PTRACE_SEIZE, traced, nullptr, nullptr) != 0)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        if (m_tracer < 0) {
            m_tracer = 0;
            return;
        }
        bool gaveUp = false;
        waitedUntil([&] {
            gaveUp = ::waitpid(m_tracer, nullptr, WNOHANG) == m_tracer;
            return gaveUp || tracerOf(traced) == m_tracer;
        });
        if (gaveUp)
            m_tracer = 0;
        m_held = m_tracer > 0 && tracerOf(traced) == m_tracer;
    }
    ~EndNewsHeld() { letGo(); }
    EndNewsHeld(const EndNewsHeld &) = delete;
    EndNewsHeld &operator=(const EndNewsHeld &) = delete;

    // Whether the process is traced, and so the news of its end held.
    bool held() const { return m_held; }
    void letGo()
    {
        if (m_tracer <= 0)
            return;
        ::kill(m_tracer, SIGKILL);
        ::waitpid(m_tracer, nullptr, 0);
        m_tracer = 0;
    }

private:
    pid_t m_tracer = 0;
    bool m_held = false;
};

// The changes the shim wrote in its log, each as its path (a rename's new one), in the order made.
QStringList changesIn(const QString &logFile)
{
    QFile log(logFile);
    log.open(QIODevice::ReadOnly);
    QStringList changes;
    for (const QByteArray &line : log.readAll().split('\n'))
        if (!line.isEmpty())
            changes.append(QString::fromUtf8(line.mid(line.indexOf(' ') + 1)));
    return changes;
}

// Each change an install makes over a fresh site of the work folder, in the order made.
QStringList changesOf(const QString &script, const QString &work, const QByteArray &archive)
{
    Faults counting;
    counting.log = work + "/changes";
    QFile::remove(counting.log);
    runInstall(script, makeSite(work + "/logged", archive), &counting);
    return changesIn(counting.log);
}

bool waitedFor(const QString &path, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The build the site's folder holds, as buildIn tells it, and whether a failure was left for the program
// to report: "old reported" and "new" are the two whole ends of an install.
QString judged(const Site &site, const QMap<QString, QByteArray> &oldBuild)
{
    return buildIn(site.folder(), oldBuild) + (QFile::exists(site.report()) ? " reported" : "");
}

bool settledWhole(const QString &judgement)
{
    return judgement == QLatin1String("old reported") || judgement == QLatin1String("new");
}

// The build the site's folder holds beside its stage, as judged tells it: what a program run there reads.
QString judgedBesideStage(const Site &site, const QMap<QString, QByteArray> &oldBuild)
{
    QMap<QString, QByteArray> contents = contentsOf(site.folder());
    contents.removeIf([](const auto &entry) {
        return entry.key() == QLatin1String(".update_stage") || entry.key().startsWith(QLatin1String(".update_stage/"));
    });
    return buildOf(contents, oldBuild) + (QFile::exists(site.report()) ? " reported" : "");
}

// What keeps an install from having ended as it should: with the new build whole and no failure left,
// its stage gone and the program started once.
QStringList endedNewAndStartedOnce(const Site &site, const QMap<QString, QByteArray> &oldBuild,
                                   const QString &install = QStringLiteral("the install"))
{
    QStringList found;
    const QString judgement = judged(site, oldBuild);
    if (judgement != QLatin1String("new"))
        found.append(install + " leaves " + judgement);
    if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
        found.append("the stage is left");
    if (startsOf(site) != 1)
        found.append(QStringLiteral("the program was started %1 times").arg(startsOf(site)));
    return found;
}

// Runs the cases, numbered from 1, side by side on as many threads as the machine has cores, and gathers
// what each found wrong, in their order.
QStringList sideBySide(int count, const std::function<QStringList(int)> &runCase)
{
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount()));
    QList<QStringList> found(count);
    for (int number = 1; number <= count; ++number)
        pool.start([&found, &runCase, number] { found[number - 1] = runCase(number); });
    pool.waitForDone();
    QStringList faults;
    for (const QStringList &caseFaults : std::as_const(found))
        faults += caseFaults;
    return faults;
}

// An install over a fresh site of the work folder with nothing faulted: the old build the site held, what
// the shim counted over the install, and whether the install put the new build in place.
struct Rehearsal
{
    QMap<QString, QByteArray> oldBuild;
    Counted counted;
    bool installed = false;
};

Rehearsal rehearse(const QString &script, const QString &work, const QByteArray &archive)
{
    QDir(work).removeRecursively();
    const Site whole = makeSite(work + "/whole", archive);
    Rehearsal rehearsal{contentsOf(whole.folder())};
    const Faults counting;
    rehearsal.installed = runInstall(script, whole, &counting) == 0
                          && buildIn(whole.folder(), rehearsal.oldBuild) == QLatin1String("new");
    rehearsal.counted = countedOver(whole.folder());
    return rehearsal;
}

// The number of the first of the changes whose path matches the pattern whole, counted from 1; 0 when none.
int numberOf(const QStringList &changes, const QString &pattern)
{
    return int(changes.indexOf(QRegularExpression(QRegularExpression::anchoredPattern(pattern)))) + 1;
}

// Installs cut right after each of their changes in turn, each left in a site of its own
// ("<work>/first-<change>"), and how many changes the start that settles each one makes.
QList<int> cutInstalls(const QString &script, const QString &work, const QByteArray &archive, int changes)
{
    QList<int> settlingChanges(changes);
    sideBySide(changes, [&](int cutAt) {
        const Site site = makeSite(work + "/first-" + QString::number(cutAt), archive);
        Faults faults;
        faults.cutAt = cutAt;
        runInstall(script, site, &faults);
        QFile::remove(site.archives() + "/content.7z");
        const Site probe = copySite(site, site.root + "-probe");
        const Faults counting;
        runStart(probe, &counting);
        settlingChanges[cutAt - 1] = countedOver(probe.folder()).changes;
        QDir(probe.root).removeRecursively();
        return QStringList();
    });
    return settlingChanges;
}

// An install cut on its way, left for a start to settle with the script it kept: the site it was cut in, the
// old build it replaces, what the folder holds once it is settled, and each change the settling makes, as its
// path in the program's folder.
struct CutInstall
{
    Site site;
    QMap<QString, QByteArray> oldBuild;
    QString settled;
    QStringList settlingChanges;
};

// Reports each fault on its own line, so that a failure shows every step that breaks.
bool noneOf(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    return faults.isEmpty();
}

} // namespace

// The self-updater against a loopback update repository.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void check_data();
    void check();
    void declinedUpdateIsRemoved();
    void acceptedUpdateInstallsAndRestarts();
    void failedInstallLeavesTheProgramAsItWas_data();
    void failedInstallLeavesTheProgramAsItWas();
    void unwritableScriptIsReported();
    void installThatCannotStartKeepsTheProgram();
    void cutInstallIsSettled();
    void installPathIsTakenAsItIs_data();
    void installPathIsTakenAsItIs();
    void refusedChangeIsSeen();
    void startsTakeTurns();
    void secondCutIsSettled();
    void fullDiskAfterExtraction_data();
    void fullDiskAfterExtraction();
    void stageLinkIsNotFollowed_data();
    void stageLinkIsNotFollowed();
    void killedStartLeavesItsSettlingAlone();
    void killedLockHolderIsACut();
    void startDuringAnInstallLeavesIt_data();
    void startDuringAnInstallLeavesIt();
    void secondInstallLeavesTheFirstAlone();
    void startAsAnInstallBeginsLeavesIt_data();
    void startAsAnInstallBeginsLeavesIt();
    void programQuitsOnceTheInstallHoldsTheFolder();
    void programQuitsAsARefusedInstallEnds();
    void installKilledWhileItWaitsForTheFolder_data();
    void installKilledWhileItWaitsForTheFolder();
    void installDeadAtItsLockKeepsTheProgram_data();
    void installDeadAtItsLockKeepsTheProgram();
    void stageSeenAndSettledByAStartLetsTheProgramGo();
    void installThatEndsOnItsOwnLetsTheProgramGo();
    void installStillAtWorkWhenTheWaitRunsOutLetsTheProgramGo();
    void slowSettlingIsWaitedFor();
    void killedSettlingIsSettledAgain_data();
    void killedSettlingIsSettledAgain();
    void quitWhileTheCheckWaits_data();
    void quitWhileTheCheckWaits();

private:
    void runCheck(int expectedRequests);
    // Runs the installer script the accepted update wrote, over the program, and waits for it.
    void runInstaller(const QString &program, const std::function<void(QProcess &)> &prepare = {});
    // The service of the program's next start, which checks nothing: the errors it shows.
    QList<QList<QVariant>> errorsAtNextStart();
    // The installer script as the accepted update writes it, in a folder of its own.
    QString writtenInstallerScript();
    // The waiter's yes to the offered update, in the application's event loop, which turns until the program
    // quits it.
    bool acceptAndRunUntilQuit(const std::function<void()> &step = {}, const std::function<void()> &afterYes = {});
    // The service of the program as it is made, with its own runner, for the program's folder given.
    void serveTheProgram(const Site &site);
    // The installs cut on their way that killedSettlingIsSettledAgain settles, made on first use.
    const QMap<QString, CutInstall> &cutInstallsToSettle();

    QTemporaryDir m_dir;
    QByteArray m_archive;
    std::unique_ptr<RecordedLog> m_log;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<UpdateTerminalService> m_service;
    std::unique_ptr<QSignalSpy> m_requests;
    QMap<QString, Answer> m_answers;
    QList<QStringList> m_started;
    QMap<QString, CutInstall> m_cutInstalls;
};

void TestUpdater::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    QCoreApplication::instance()->setProperty("VERSION_CODE", "144");
    m_archive = makeArchive(m_dir.filePath("made"));
}

void TestUpdater::init()
{
    m_log = std::make_unique<RecordedLog>();
    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    sharedNetworkAccessManager()->clearConnectionCache();
    const QByteArray sha = QCryptographicHash::hash(m_archive, QCryptographicHash::Sha1).toHex();
    m_answers = {
        {kIndex, Answer::json(200, index("1.2.0-145", ",content.7z ,"))},
        {kArchive, Answer{200, {}, m_archive}},
        {kArchive + ".sha1", Answer{200, {}, sha.toUpper() + "  content.7z\n"}},
    };
    m_server->setHandler([this](const Request &request) {
        return m_answers.value(request.path, Answer::json(404, "{}"));
    });
    m_env = std::make_unique<AppEnv>();
    m_service = std::make_unique<UpdateTerminalService>(m_env.get());
    m_service->setHost(kHost);
    m_started.clear();
    m_service->setRunner([this](const QString &program, const QStringList &arguments, int) {
        // Only noted: the tests run the script themselves where they need it.
        m_started.append(QStringList{program} + arguments);
        return qint64(0);
    });
    m_requests = std::make_unique<QSignalSpy>(m_service.get(), &IService::request);
}

void TestUpdater::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
    m_requests.reset();
    m_service.reset();
    m_env.reset();
    m_server.reset();
    m_log.reset();
}

// Runs the once-per-start check and waits until it has asked or given up.
void TestUpdater::runCheck(int expectedRequests)
{
    m_service->run();
    QTRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount() == 0, 20000);
    QCoreApplication::processEvents();
    QVERIFY2(m_requests->count() == expectedRequests, qPrintable(m_log->lines().join('\n')));
}

void TestUpdater::check_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("logged"); // empty: nothing logged
    const QString unreachable = "Отсутствует подключение к интернету";
    QTest::newRow("newer build") << QString() << Answer() << true << QString();
    QTest::newRow("same build") << kIndex << Answer::json(200, index("1.2.0-144", "content.7z")) << false << QString();
    QTest::newRow("version without code") << kIndex << Answer::json(200, index("1.2.0-beta", "content.7z")) << false
                                          << QString();
    QTest::newRow("malformed index") << kIndex << Answer::json(200, "<Updates><Name>pkg</Name><Version>1.2.0-145")
                                     << false << QString();
    QTest::newRow("archive with a path") << kIndex << Answer::json(200, index("1.2.0-145", "../content.7z")) << false
                                         << QString();
    QTest::newRow("index missing") << kIndex << Answer::json(404, "{}") << false << unreachable;
    QTest::newRow("checksum missing") << kArchive + ".sha1" << Answer::json(404, "{}") << false << unreachable;
    QTest::newRow("checksum empty") << kArchive + ".sha1" << Answer{200, {}, "  \n"} << false
                                    << "Архивные материалы повреждены";
    QTest::newRow("checksum differs") << kArchive + ".sha1" << Answer{200, {}, QByteArray(40, 'a')} << false
                                      << "Архивные материалы повреждены";
    QTest::newRow("download stalls") << kArchive << Answer{200, {}, m_archive.left(10), Answer::Delivery::Stalls}
                                     << false << unreachable;
}

void TestUpdater::check()
{
    QFETCH(QString, path);
    QFETCH(Answer, answer);
    QFETCH(bool, offered);
    QFETCH(QString, logged);
    if (!path.isEmpty())
        m_answers.insert(path, answer);
    m_service->setStallTimeout(300);
    runCheck(offered ? 1 : 0);
    if (QTest::currentTestFailed())
        return;
    const QString archive = m_service->archiveFolder() + "/content.7z";
    // Only a verified archive is ever left for the installer.
    QCOMPARE(QFile::exists(archive), offered);
    if (offered) {
        QCOMPARE(m_requests->first().at(0).toString(), QStringLiteral("Доступно обновление"));
        QCOMPARE(m_service->archives().first().url.path(), kArchive);
    }
    if (logged.isEmpty())
        QCOMPARE(m_log->count("[UPDATER]"), 0);
    else
        QCOMPARE(m_log->count("[UPDATER] op=run status=error msg=\"" + logged + "\"", 2), 1);
}

void TestUpdater::declinedUpdateIsRemoved()
{
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    auto callback = m_requests->first().at(2).value<std::function<void(bool)>>();
    callback(false);
    QVERIFY(!QDir(m_service->updateFolder()).exists());
    QVERIFY(m_started.isEmpty());
}

void TestUpdater::runInstaller(const QString &program, const std::function<void(QProcess &)> &prepare)
{
    auto callback = m_requests->first().at(2).value<std::function<void(bool)>>();
    callback(true);
    QCOMPARE(m_started.size(), 1);
    const QStringList call = m_started.first();
    QProcess script;
    if (prepare)
        prepare(script);
    script.start("sh", {call.at(1), program, call.at(3), QString()});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);
}

QList<QList<QVariant>> TestUpdater::errorsAtNextStart()
{
    UpdateTerminalService next(m_env.get());
    next.setHost(QString());
    QSignalSpy errors(&next, &IService::error);
    next.run();
    return errors;
}

void TestUpdater::acceptedUpdateInstallsAndRestarts()
{
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    auto callback = m_requests->first().at(2).value<std::function<void(bool)>>();
    callback(true);
    QCOMPARE(m_started.size(), 1);
    const QStringList call = m_started.first();
    QCOMPARE(call.at(0), QStringLiteral("sh"));
    QCOMPARE(call.at(2), QCoreApplication::applicationFilePath());
    QCOMPARE(call.at(3), m_service->archiveFolder());

    // The script, run for real over a program folder of its own: the archive's folder replaces the old
    // one as a whole, the library is replaced beside the other, other files stay, nothing is left of the
    // work, and the program is started again.
    const QString folder = m_dir.filePath("program");
    const QString marker = m_dir.filePath("started");
    const QString program = makeProgram(folder, marker);
    QMap<QString, QByteArray> expected = contentsOf(folder);
    expected.remove("content/old.txt");
    expected.insert("content/new.txt", sha256("new build"));
    expected.insert("lib/libvl4.so", sha256(kNewLibrary));
    QProcess script;
    script.start("sh", {call.at(1), program, call.at(3), QString()});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);
    QVERIFY(script.readAllStandardError().isEmpty());
    QTRY_VERIFY(QFile::exists(marker));
    QCOMPARE(contentsOf(folder), expected);
    QVERIFY(errorsAtNextStart().isEmpty());
}

namespace {

enum class InstallFault {
    WritesRefusedPastLimit, // a file may grow to a limit, and a write past it fails as on a full disk
    WriterStoppedAtLimit,   // the same limit stops the writer at once
    SmallDisk,              // the program lies on a file system too small for the new build
    Damaged,                // the archive is damaged in its middle
    MoveRefused,            // the new library may not be moved into place, once
};

// A file system of a few hundred kilobytes at the folder, while it lives; nothing where mounting is not
// permitted.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", "size=512k", "tmpfs", folder});
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_folder});
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

Q_DECLARE_METATYPE(InstallFault)

void TestUpdater::failedInstallLeavesTheProgramAsItWas_data()
{
    QTest::addColumn<InstallFault>("fault");
    QTest::addColumn<QString>("reason");
    const QString extraction = "extract content.7z: 7za status=";
    // The new library is 1 MB; the limits stop it a quarter in.
    QTest::newRow("file size limit, the write refused") << InstallFault::WritesRefusedPastLimit
                                                        << extraction + "2: ERROR: errno=27";
    QTest::newRow("file size limit, the extractor stopped") << InstallFault::WriterStoppedAtLimit << extraction + "153";
    QTest::newRow("disk full") << InstallFault::SmallDisk << extraction + "2: System ERROR: errno=28";
    QTest::newRow("archive damaged in its middle") << InstallFault::Damaged << extraction + "2: ERROR:";
    QTest::newRow("library refused while put in place") << InstallFault::MoveRefused
                                                        << "put lib/libvl4.so in place: refused";
}

// Whatever step fails, every file of the installed program keeps its bytes, nothing is left beside them,
// the program is started, and at its start it tells the user and logs why.
void TestUpdater::failedInstallLeavesTheProgramAsItWas()
{
    QFETCH(InstallFault, fault);
    QFETCH(QString, reason);
    std::unique_ptr<SmallDisk> disk;
    QString folder = m_dir.filePath("program");
    if (fault == InstallFault::SmallDisk) {
        disk = std::make_unique<SmallDisk>(m_dir.filePath("small"));
        if (!disk->mounted())
            QSKIP("a small file system needs the right to mount one");
        folder = m_dir.filePath("small/program");
    }
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    if (fault == InstallFault::Damaged) {
        QByteArray archive = m_archive;
        archive.replace(archive.size() / 2, 64, QByteArray(64, '\0'));
        QVERIFY(writeFile(m_service->archiveFolder() + "/content.7z", archive));
    }
    const QString marker = m_dir.filePath("started");
    const QString program = makeProgram(folder, marker);
    const QMap<QString, QByteArray> installed = contentsOf(folder);

    const QString tools = m_dir.filePath("tools");
    if (fault == InstallFault::MoveRefused) {
        const QString once = m_dir.filePath("refused-once");
        QFile::remove(once);
        QVERIFY(writeFile(tools + "/mv", "#!/bin/sh\n"
                                         "for to; do :; done\n"
                                         "if [ \"$to\" = '" + (folder + "/lib/libvl4.so").toUtf8() + "' ] && [ ! -e '" +
                                             once.toUtf8() + "' ]; then\n"
                                             "    : > '" + once.toUtf8() + "'; echo refused >&2; exit 1\n"
                                             "fi\n"
                                             "exec /bin/mv \"$@\"\n"));
        QFile::setPermissions(tools + "/mv", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    runInstaller(program, [&](QProcess &script) {
        if (fault == InstallFault::MoveRefused) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("PATH", tools + ':' + environment.value("PATH"));
            script.setProcessEnvironment(environment);
        }
        if (fault == InstallFault::WritesRefusedPastLimit || fault == InstallFault::WriterStoppedAtLimit) {
            const bool refused = fault == InstallFault::WritesRefusedPastLimit;
            script.setChildProcessModifier([refused] {
                if (refused)
                    ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{256 * 1024, 256 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
    });
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(QFile::exists(marker));
    QCOMPARE(contentsOf(folder), installed);

    const QList<QList<QVariant>> errors = errorsAtNextStart();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Не удалось установить обновление"));
    QVERIFY2(m_log->count("[UPDATER] op=install status=error msg=\"" + reason, 2) == 1,
             qPrintable(m_log->lines().join('\n')));
    QVERIFY(!QDir(m_service->updateFolder()).exists());
}

void TestUpdater::unwritableScriptIsReported()
{
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    QDir(m_service->updateFolder()).removeRecursively();
    QVERIFY(writeFile(m_service->updateFolder(), "a file where the folder was"));
    auto callback = m_requests->first().at(2).value<std::function<void(bool)>>();
    callback(true);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Невозможно записать файл"));
    QVERIFY(m_started.isEmpty());
    QFile::remove(m_service->updateFolder());
}

// An installer that cannot be started would never start the program again: the program stays, and says that
// the update was not installed, instead of quitting for good.
void TestUpdater::installThatCannotStartKeepsTheProgram()
{
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    // The loop ends otherwise than by the program's quit once the failure is reported.
    connect(m_service.get(), &IService::error, this, [] { QCoreApplication::exit(2); }, Qt::QueuedConnection);
    const bool quit = acceptAndRunUntilQuit();
    QCOMPARE(m_started.size(), 1);
    QVERIFY2(!quit, "the program quit with no install to start it again");
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Не удалось установить обновление"));
    QCOMPARE(errors.first().at(1).toString(), QStringLiteral("Программа осталась в прежней версии."));
}

QString TestUpdater::writtenInstallerScript()
{
    const QString script = m_dir.filePath("installer/update.sh");
    writeFile(script, UpdateTerminalService::installerScript().toUtf8());
    return script;
}

// The install is cut right after each change it makes to the program's folder in turn, until one runs to
// its end. After every cut the program's next start leaves one build whole, the old one or the new one, as
// the outcome it reports; an install retried instead puts the new build in place whole; and an install of
// a damaged archive instead leaves one build whole and says that it failed.
void TestUpdater::cutInstallIsSettled()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("cut");
    const QByteArray damagedArchive = damaged(m_archive);
    const Rehearsal rehearsal = rehearse(script, work, m_archive);
    QVERIFY(rehearsal.installed);
    const QMap<QString, QByteArray> &oldBuild = rehearsal.oldBuild;
    const int changes = rehearsal.counted.changes;
    // Every step of the install is cut once: the stage, the extraction, the plan and each entry.
    QVERIFY2(changes > 20, qPrintable(QString::number(changes)));

    // Each cut is judged on its own and every fault reported, so that a failure shows which steps break.
    const QStringList faults = sideBySide(changes, [&](int cutAt) {
        QStringList found;
        const QString cut = QStringLiteral("cut after change %1: ").arg(cutAt);
        const Site site = makeSite(work + '/' + QString::number(cutAt), m_archive);
        Faults faults;
        faults.cutAt = cutAt;
        if (runInstall(script, site, &faults) >= 0)
            found.append(cut + "the install ran to its end");

        const Site nextStart = copySite(site, site.root + "-next-start", Copied::Program);
        const int outcome = runStart(nextStart);
        const QString atStart = buildIn(nextStart.folder(), oldBuild);
        const bool reported = QFile::exists(nextStart.report());
        const bool settled = outcome == 1   ? atStart == "new"
                             : outcome == 2 ? atStart == "old" && reported
                             : outcome == 0 && (atStart == "old" || atStart == "new");
        if (!settled) {
            const QStringList outcomes{"nothing", "the new build", "the old build", "unsettled"};
            found.append(cut + "the next start settles " + outcomes.value(outcome, "nothing, killed")
                         + (reported ? ", reported" : "") + ", and the folder holds " + atStart);
        }

        const Site retried = copySite(site, site.root + "-retried", Copied::Archives);
        if (runInstall(script, retried) != 0 || buildIn(retried.folder(), oldBuild) != "new")
            found.append(cut + "the retried install leaves " + buildIn(retried.folder(), oldBuild));

        const Site damagedSite = copySite(site, site.root + "-damaged", Copied::Program);
        writeFile(damagedSite.archives() + "/content.7z", damagedArchive);
        runInstall(script, damagedSite);
        const QString afterDamaged = buildIn(damagedSite.folder(), oldBuild);
        if (afterDamaged != "old" && afterDamaged != "new")
            found.append(cut + "an install of a damaged archive leaves " + afterDamaged);
        if (!QFile::exists(damagedSite.report()))
            found.append(cut + "an install of a damaged archive reports no failure");
        for (const Site &done : {site, nextStart, retried, damagedSite})
            QDir(done.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults), qPrintable(QStringLiteral("%1 faults over %2 cuts").arg(faults.size()).arg(changes)));
}

void TestUpdater::installPathIsTakenAsItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lookalike"); // a program beside it that the name would reach as a pattern
    QTest::addColumn<bool>("installed");    // false: refused before anything is touched
    QTest::newRow("space") << "program folder" << "program" << true;
    QTest::newRow("star") << "pro*gram" << "pro-gram" << true;
    QTest::newRow("question mark") << "pro?gram" << "pro-gram" << true;
    QTest::newRow("bracket") << "pro[gx]ram" << "proxram" << true;
    QTest::newRow("quote") << "pro'gram" << QString() << true;
    QTest::newRow("dollar") << "pro$HOME" << "pro" << true;
    QTest::newRow("leading dash") << "-rf" << QString() << true;
    // The plan of an install holds one path a line, so a line end is the one thing a path may not hold.
    QTest::newRow("line end") << "pro\ngram" << "pro" << false;
}

// The program and the folder of its archives under such a name: the new build lands in the program's
// folder whole and nowhere else, or the install is refused and reported with the program left as it was;
// either way the program is started.
void TestUpdater::installPathIsTakenAsItIs()
{
    QFETCH(QString, name);
    QFETCH(QString, lookalike);
    QFETCH(bool, installed);
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("paths");
    QDir(work).removeRecursively();
    const QString marker = m_dir.filePath("started");
    const QString archives = work + '/' + name + "-update/archive";
    QVERIFY(writeFile(archives + "/content.7z", m_archive));
    QMap<QString, QByteArray> lookalikeBuild;
    if (!lookalike.isEmpty()) {
        makeProgram(work + '/' + lookalike, marker);
        lookalikeBuild = contentsOf(work + '/' + lookalike);
    }
    const QString program = makeProgram(work + '/' + name, marker);
    const QMap<QString, QByteArray> oldBuild = contentsOf(work + '/' + name);

    QVERIFY(runInstall(script, program, archives) >= 0);
    QTRY_VERIFY(QFile::exists(marker));
    QCOMPARE(buildIn(work + '/' + name, oldBuild), installed ? QStringLiteral("new") : QStringLiteral("old"));
    QStringList expected{name, name + "-update"};
    if (!lookalike.isEmpty()) {
        expected.append(lookalike);
        QCOMPARE(contentsOf(work + '/' + lookalike), lookalikeBuild);
    }
    expected.sort();
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    QCOMPARE(QFile::exists(work + '/' + name + "-update/update.failed"), !installed);
}

// Each attempt of the install at a change to the program's folder, the stage's own files among them, is
// refused in turn with an I/O error, as a failing card or a full disk refuses it. The install ends with
// one whole build, the old one only with the failure left to report, and starts the program again; the
// start that follows leaves the same build and nothing of the install.
void TestUpdater::refusedChangeIsSeen()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("refused");
    const Rehearsal rehearsal = rehearse(script, work, m_archive);
    QVERIFY(rehearsal.installed);
    const QMap<QString, QByteArray> &oldBuild = rehearsal.oldBuild;
    const int attempts = rehearsal.counted.attempts;
    QVERIFY2(attempts > 20, qPrintable(QString::number(attempts)));

    const QStringList faults = sideBySide(attempts, [&](int refuseAt) {
        QStringList found;
        const QString refused = QStringLiteral("attempt %1 refused: ").arg(refuseAt);
        const Site site = makeSite(work + '/' + QString::number(refuseAt), m_archive);
        Faults faults;
        faults.refuseAt = refuseAt;
        if (runInstall(script, site, &faults) < 0)
            found.append(refused + "the install was stopped");
        if (!waitedFor(site.started()))
            found.append(refused + "the program was not started again");
        QMap<QString, QByteArray> program = contentsOf(site.folder());
        program.removeIf([](const auto &entry) { return entry.key().startsWith(QLatin1String(".update_stage")); });
        const QString installed = program == oldBuild               ? QStringLiteral("old")
                                  : program == newBuildOf(oldBuild) ? QStringLiteral("new")
                                                                    : buildIn(site.folder(), oldBuild);
        const QString judgement = installed + (QFile::exists(site.report()) ? " reported" : "");
        if (!settledWhole(judgement))
            found.append(refused + "the install leaves " + judgement);
        runStart(site);
        if (judged(site, oldBuild) != judgement)
            found.append(refused + "the next start leaves " + judged(site, oldBuild) + " after " + judgement);
        QDir(site.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults),
             qPrintable(QStringLiteral("%1 faults over %2 refused attempts").arg(faults.size()).arg(attempts)));
}

// Two starts of the program at once after each cut of an install, and a start while an install runs, held
// right after each of its changes: one of them works on the program's folder at a time, and each road
// ends with one build whole, the old one with the failure left to report.
void TestUpdater::startsTakeTurns()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("turns");
    const Rehearsal rehearsal = rehearse(script, work, m_archive);
    QVERIFY(rehearsal.installed);
    const QMap<QString, QByteArray> &oldBuild = rehearsal.oldBuild;
    const int changes = rehearsal.counted.changes;

    const QStringList faults = sideBySide(2 * changes, [&](int number) {
        const bool twoStarts = number <= changes;
        const int change = twoStarts ? number : number - changes;
        const Site site = makeSite(work + '/' + QString::number(number), m_archive);
        Faults faults;
        QProcess first;
        QProcess second;
        if (twoStarts) {
            faults.cutAt = change;
            runInstall(script, site, &faults);
            beginStart(first, site);
            beginStart(second, site);
            endOf(first);
            endOf(second);
        } else {
            // The start comes while the install waits right after the change, and has its time to work
            // before the install goes on.
            faults.holdAt = change;
            startWatched(first, "sh", {script, site.program(), site.archives(), QString()}, site.folder(), &faults);
            const QString held = counterOf(site.folder()) + ".held";
            waitedFor(held, 20000);
            beginStart(second, site);
            second.waitForFinished(300);
            QFile::remove(held);
            endOf(first);
            endOf(second);
            waitedFor(site.started());
        }
        QStringList found;
        const QString judgement = judged(site, oldBuild);
        if (!settledWhole(judgement))
            found.append((twoStarts ? QStringLiteral("two starts after a cut at change %1 leave ")
                                    : QStringLiteral("a start while the install waits after change %1 leaves "))
                             .arg(change)
                         + judgement);
        QDir(site.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults), qPrintable(QStringLiteral("%1 faults over %2 roads").arg(faults.size()).arg(2 * changes)));
}

// The start that settles a cut install is cut in its turn, right after each change it makes, and another
// start follows: it ends with one build whole, the old one with the failure left to report.
void TestUpdater::secondCutIsSettled()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("second-cut");
    const Rehearsal rehearsal = rehearse(script, work, m_archive);
    QVERIFY(rehearsal.installed);
    const QMap<QString, QByteArray> &oldBuild = rehearsal.oldBuild;
    const int changes = rehearsal.counted.changes;

    const QList<int> settlingChanges = cutInstalls(script, work, m_archive, changes);
    QList<std::pair<int, int>> cuts;
    for (int first = 1; first <= changes; ++first)
        for (int second = 1; second <= settlingChanges.at(first - 1); ++second)
            cuts.append({first, second});
    QVERIFY(cuts.size() > changes);

    const QStringList faults = sideBySide(int(cuts.size()), [&](int number) {
        const auto [first, second] = cuts.at(number - 1);
        const Site site = copySite(Site{work + "/first-" + QString::number(first)}, work + '/' + QString::number(number));
        Faults faults;
        faults.cutAt = second;
        runStart(site, &faults);
        runStart(site);
        QStringList found;
        const QString judgement = judged(site, oldBuild);
        if (!settledWhole(judgement))
            found.append(QStringLiteral("install cut after change %1, its settling after change %2: ").arg(first).arg(second)
                         + judgement);
        QDir(site.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults), qPrintable(QStringLiteral("%1 faults over %2 second cuts").arg(faults.size()).arg(cuts.size())));
}

void TestUpdater::fullDiskAfterExtraction_data()
{
    QTest::addColumn<int>("room");
    QTest::newRow("no room left") << 0;
    QTest::newRow("one page left") << 4096;
}

// A build of a few hundred files, the disk full right after it is extracted: the install ends with the old
// build whole and the failure left to report, and starts the program again.
void TestUpdater::fullDiskAfterExtraction()
{
    QFETCH(int, room);
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("full-disk");
    // Three hundred libraries, each of them in the program already, merged into its folder one by one.
    const auto makeFullSite = [](const QString &root, const QByteArray &build) {
        const Site site = makeSite(root, build);
        for (int library = 0; library < 300; ++library)
            writeFile(site.folder() + QStringLiteral("/lib/libpart%1.so").arg(library, 3, 10, QLatin1Char('0')),
                      "old library " + QByteArray::number(library));
        return site;
    };
    // The build, and the change after which its extraction has ended, are the same for every row.
    static QByteArray build;
    static int afterExtraction = 0;
    if (build.isEmpty()) {
        const QString source = work + "/source";
        writeFile(source + "/content/new.txt", "new build");
        for (int library = 0; library < 300; ++library)
            writeFile(source + QStringLiteral("/lib/libpart%1.so").arg(library, 3, 10, QLatin1Char('0')),
                      "new library " + QByteArray::number(library));
        QProcess zip;
        zip.setWorkingDirectory(source);
        zip.start("7za", {"a", work + "/content.7z", "content", "lib"});
        QVERIFY(zip.waitForFinished(60000) && zip.exitCode() == 0);
        QFile archive(work + "/content.7z");
        QVERIFY(archive.open(QIODevice::ReadOnly));
        // The disk is full once the extraction has ended: from the change that follows its changes to the
        // new build's folder.
        const Site counted = makeFullSite(work + "/counted", archive.readAll());
        Faults counting;
        counting.log = work + "/changes";
        QCOMPARE(runInstall(script, counted, &counting), 0);
        QFile log(counting.log);
        QVERIFY(log.open(QIODevice::ReadOnly));
        int extracted = 0;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.contains("/.update_stage/new/"))
                ++extracted;
            else if (extracted > 0 && afterExtraction == 0)
                afterExtraction = line.split(' ').value(0).toInt();
        }
        QVERIFY(extracted > 300 && afterExtraction > extracted);
        archive.seek(0);
        build = archive.readAll();
    }

    const Site site = makeFullSite(work + "/site", build);
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    Faults full;
    full.fullAfter = afterExtraction;
    full.room = room;
    QVERIFY(runInstall(script, site, &full) >= 0);
    QVERIFY(waitedFor(site.started()));
    QMap<QString, QByteArray> program = contentsOf(site.folder());
    int newLibraries = 0;
    for (auto entry = program.cbegin(); entry != program.cend(); ++entry)
        newLibraries += entry.key().startsWith(QLatin1String("lib/libpart")) && entry.value() != oldBuild.value(entry.key());
    QVERIFY2(program == oldBuild && QFile::exists(site.report()),
             qPrintable(QStringLiteral("%1 of 300 libraries new, %2, %3")
                            .arg(newLibraries)
                            .arg(program.contains("content/new.txt") ? "content/ new" : "content/ old")
                            .arg(QFile::exists(site.report()) ? "reported" : "nothing reported")));
}

void TestUpdater::stageLinkIsNotFollowed_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("startFirst"); // else the next install meets it first
    for (const bool startFirst : {true, false}) {
        const char *who = startFirst ? ", met by a start" : ", met by an install";
        QTest::addRow("stage a link to a folder%s", who) << "folder" << startFirst;
        QTest::addRow("stage a link to a cut install's stage%s", who) << "cut stage" << startFirst;
        QTest::addRow("kept script a link to a script outside%s", who) << "script" << startFirst;
    }
}

// A stage that is a link, or a stage whose kept script is one, planted or left by a copy tool: what they
// lead to outside the program's folder is never deleted, written or run, the start leaves the program whole
// and the next install puts the new build in place.
void TestUpdater::stageLinkIsNotFollowed()
{
    QFETCH(QString, planted);
    QFETCH(bool, startFirst);
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("linked");
    QDir(work).removeRecursively();
    const QString outside = work + "/outside";
    Site site = makeSite(work + "/site", m_archive);
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    const QString stage = site.folder() + "/.update_stage";
    if (planted == "folder") {
        writeFile(outside + "/notes.txt", "kept");
        writeFile(outside + "/sub/more.txt", "kept too");
        QVERIFY(QFile::link(outside, stage));
    } else if (planted == "cut stage") {
        // An install cut right after its plan reached the disk, its stage moved out and linked back.
        Faults counting;
        counting.log = work + "/changes";
        QCOMPARE(runInstall(script, makeSite(work + "/counted", m_archive), &counting), 0);
        QFile log(counting.log);
        QVERIFY(log.open(QIODevice::ReadOnly));
        int planned = 0;
        for (const QByteArray &line : log.readAll().split('\n'))
            if (planned == 0 && line.endsWith("/.update_stage/plan"))
                planned = line.split(' ').value(0).toInt();
        QVERIFY(planned > 0);
        Faults cut;
        cut.cutAt = planned;
        QVERIFY(runInstall(script, site, &cut) < 0);
        QFile::remove(site.report());
        QVERIFY(QFile::exists(stage + "/plan") && QFile::exists(stage + "/update.sh"));
        QVERIFY(QDir().rename(stage, outside));
        QVERIFY(QFile::link(outside, stage));
    } else {
        writeFile(outside + "/update.sh", "#!/bin/sh\necho ran > '" + outside.toUtf8() + "/ran'\n");
        QVERIFY(QDir().mkpath(stage));
        QVERIFY(QFile::link(outside + "/update.sh", stage + "/update.sh"));
    }
    const QMap<QString, QByteArray> outsideBefore = contentsOf(outside);
    QVERIFY(!outsideBefore.isEmpty());

    if (startFirst) {
        runStart(site);
        QCOMPARE(contentsOf(outside), outsideBefore);
        QCOMPARE(judged(site, oldBuild), QStringLiteral("old"));
    }
    QCOMPARE(runInstall(script, site), 0);
    QVERIFY(waitedFor(site.started()));
    QCOMPARE(contentsOf(outside), outsideBefore);
    QCOMPARE(judged(site, oldBuild), QStringLiteral("new"));
}

// A start is killed while it settles a cut install, held at each of its first changes, and another start
// follows at once. While the script the killed start ran works on, the second start leaves the folder
// alone and does not run; the script ends the settling; the folder holds one build whole, the old one with
// the failure left to report; and the program runs once at most.
void TestUpdater::killedStartLeavesItsSettlingAlone()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("killed-start");
    const Rehearsal rehearsal = rehearse(script, work, m_archive);
    QVERIFY(rehearsal.installed);
    const QMap<QString, QByteArray> &oldBuild = rehearsal.oldBuild;
    const QList<int> settlingChanges = cutInstalls(script, work, m_archive, rehearsal.counted.changes);
    QList<std::pair<int, int>> holds;
    for (int cutAt = 1; cutAt <= settlingChanges.size(); ++cutAt)
        for (int change = 1; change <= qMin(3, settlingChanges.at(cutAt - 1)); ++change)
            holds.append({cutAt, change});
    QVERIFY(holds.size() > rehearsal.counted.changes);

    const QStringList faults = sideBySide(int(holds.size()), [&](int number) {
        const auto [cutAt, change] = holds.at(number - 1);
        const QString road = QStringLiteral("install cut after change %1, its settling killed after change %2: ")
                                 .arg(cutAt)
                                 .arg(change);
        const Site site = copySite(Site{work + "/first-" + QString::number(cutAt)}, work + '/' + QString::number(number));
        QStringList found;
        Faults faults;
        faults.holdAt = change;
        QProcess killed;
        beginProgramStart(killed, site, 60000, &faults);
        const pid_t settling = heldGroup(site.folder());
        if (settling == 0)
            return QStringList{road + "the settling never made that change"};
        ::kill(pid_t(killed.processId()), SIGKILL);
        endOf(killed);
        // Held in the start itself, the settling ended with it, and the next start takes it up; held once
        // it removed the stage, it is done with the folder.
        const bool settlingRuns = groupRuns(settling) && QFileInfo::exists(UpdateStage::folderOf(site.folder()));
        const QMap<QString, QByteArray> before = contentsOf(site.folder());
        const bool reportedBefore = QFile::exists(site.report());
        runProgramStart(site);
        if (settlingRuns && (contentsOf(site.folder()) != before || QFile::exists(site.report()) != reportedBefore))
            found.append(road + "the next start worked on the folder beside the settling");
        if (settlingRuns && startsOf(site) > 0)
            found.append(road + "the next start ran the program while the folder was settled");
        if (!releasedAndEnded(site.folder(), settling))
            found.append(road + "the settling did not end");
        const QString judgement = judged(site, oldBuild);
        if (!settledWhole(judgement))
            found.append(road + "the folder holds " + judgement);
        if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
            found.append(road + "the stage is left");
        if (startsOf(site) > 1)
            found.append(road + QStringLiteral("the program was started %1 times").arg(startsOf(site)));
        QDir(site.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults), qPrintable(QStringLiteral("%1 faults over %2 roads").arg(faults.size()).arg(holds.size())));
}

// Whatever holds the folder's lock for an install is killed while the install is held after each of its
// changes in turn, and the program's start follows, as the program the install starts or the next start:
// nothing settles the folder beside what is left of the install, which the kill cut, and the folder ends
// with one build whole, the old one with the failure left to report.
void TestUpdater::killedLockHolderIsACut()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("killed-holder");
    const Rehearsal rehearsal = rehearse(script, work, m_archive);
    QVERIFY(rehearsal.installed);
    const QMap<QString, QByteArray> &oldBuild = rehearsal.oldBuild;
    const int changes = rehearsal.counted.changes;

    const QStringList faults = sideBySide(changes, [&](int change) {
        const QString road = QStringLiteral("the lock's holders killed after change %1: ").arg(change);
        const Site site = makeSite(work + '/' + QString::number(change), m_archive);
        QStringList found;
        Faults faults;
        faults.holdAt = change;
        QProcess install;
        startWatched(install, "sh", {script, site.program(), site.archives(), QString()}, site.folder(), &faults);
        const pid_t held = heldGroup(site.folder());
        if (held == 0)
            return QStringList{road + "the install never made that change"};
        const QList<pid_t> holders = holdersOf(site.folder());
        if (holders.isEmpty())
            found.append(road + "nothing holds the folder");
        for (const pid_t holder : holders)
            ::kill(holder, SIGKILL);
        endOf(install);
        runProgramStart(site);
        if (!releasedAndEnded(site.folder(), held))
            found.append(road + "the install did not end");
        runStart(site);
        const QString judgement = judged(site, oldBuild);
        if (!settledWhole(judgement))
            found.append(road + "the folder holds " + judgement);
        QDir(site.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults), qPrintable(QStringLiteral("%1 faults over %2 roads").arg(faults.size()).arg(changes)));
}

void TestUpdater::startDuringAnInstallLeavesIt_data()
{
    QTest::addColumn<QString>("slowed");
    QTest::newRow("slow extraction") << "extraction";
    QTest::newRow("slow placing of entries") << "placing";
}

// The program is started while an install is held in its extraction or while it puts entries in place,
// and the updater of a copy of the program runs meanwhile: neither shows or logs a failure nor removes the
// update, the install ends with the new build whole, nothing left and no reason, and the program runs once,
// the one the install starts.
void TestUpdater::startDuringAnInstallLeavesIt()
{
    QFETCH(QString, slowed);
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("long-install");
    QDir(work).removeRecursively();
    const QStringList changes = changesOf(script, work, m_archive);
    const int planned = numberOf(changes, ".*/\\.update_stage/plan");
    const int extracting = numberOf(changes, ".*/\\.update_stage/new/.+");
    QVERIFY(extracting > 0 && planned > extracting);
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(work + "/site", m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());

    Faults faults;
    faults.holdAt = slowed == "extraction" ? extracting : planned + 1;
    QProcess install;
    startWatched(install, "sh", {script, site.program(), site.archives(), QString()}, site.folder(), &faults);
    const pid_t held = heldGroup(site.folder());
    QVERIFY(held > 0);
    QProcess start;
    beginProgramStart(start, site);
    QVERIFY(start.waitForFinished(30000));
    const QString startSaid = QString::fromUtf8(start.readAllStandardError());
    UpdateTerminalService copy(m_env.get());
    copy.setHost(QString());
    copy.setProgramFile(site.program());
    QSignalSpy errors(&copy, &IService::error);
    copy.run();
    QStringList found;
    if (!QFile::exists(site.archives() + "/content.7z"))
        found.append("the update was removed while it was installed");
    if (!releasedAndEnded(site.folder(), held))
        found.append("the install did not end");
    if (endOf(install) != 0)
        found.append("the install failed");
    if (startSaid.contains("status=error"))
        found.append("the start logged: " + startSaid.trimmed());
    for (const QList<QVariant> &error : std::as_const(errors))
        found.append("the copy showed: " + error.value(0).toString() + " / " + error.value(1).toString());
    for (const QString &line : m_log->lines())
        if (line.contains("[UPDATER]"))
            found.append("the copy logged: " + line);
    found += endedNewAndStartedOnce(site, oldBuild);
    QVERIFY(noneOf(found));
}

// A second install comes while the first is held in its extraction and gives up waiting for the folder:
// it leaves the first one's stage, report and start of the program alone, and the first ends with the
// new build whole, no reason left and the program started once.
void TestUpdater::secondInstallLeavesTheFirstAlone()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("second-install");
    QDir(work).removeRecursively();
    const int extracting = numberOf(changesOf(script, work, m_archive), ".*/\\.update_stage/new/.+");
    QVERIFY(extracting > 0);
    const Site site = makeSite(work + "/site", m_archive);
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    const auto reportOf = [&site] {
        QFile report(site.report());
        return report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    };

    Faults faults;
    faults.holdAt = extracting;
    QProcess first;
    startWatched(first, "sh", {script, site.program(), site.archives(), QString()}, site.folder(), &faults);
    const pid_t held = heldGroup(site.folder());
    QVERIFY(held > 0);
    const QMap<QString, QByteArray> folderBefore = contentsOf(site.folder());
    const QByteArray reportBefore = reportOf();
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VL4_UPDATE_LOCK_WAIT", "1");
    second.setProcessEnvironment(environment);
    second.start("sh", {script, site.program(), site.archives(), QString()});
    QVERIFY(second.waitForFinished(30000));
    QStringList found;
    if (contentsOf(site.folder()) != folderBefore)
        found.append("the second install changed the folder");
    if (reportOf() != reportBefore)
        found.append("the second install left the report " + QString::fromUtf8(reportOf()).trimmed());
    if (startsOf(site) > 0)
        found.append("the second install started the program while the first worked");
    if (!releasedAndEnded(site.folder(), held) || endOf(first) != 0)
        found.append("the first install did not end");
    found += endedNewAndStartedOnce(site, oldBuild, QStringLiteral("the first install"));
    QVERIFY(noneOf(found));
}

void TestUpdater::startAsAnInstallBeginsLeavesIt_data()
{
    QTest::addColumn<QString>("heldAfter"); // the install's write to the update folder it is held after
    QTest::addColumn<bool>("copy");         // the updater of a running copy comes, else the program's start
    const std::pair<const char *, const char *> moments[] = {
        {"its reason's file made", ".*/update\\.failed\\.tmp"},
        {"its reason in place", ".*/update\\.failed"},
    };
    for (const auto &[moment, pattern] : moments) {
        QTest::addRow("a start, %s", moment) << QString::fromLatin1(pattern) << false;
        QTest::addRow("a copy's updater, %s", moment) << QString::fromLatin1(pattern) << true;
    }
}

// An install is held at each of its first writes, those of the reason it leaves should it not end, and the
// program is started, as its main() starts, or the updater of a running copy comes: neither works on the
// folder, runs the program, shows or logs a failure or removes the update, and the install ends with the
// new build whole, nothing left and no reason, and starts the program once.
void TestUpdater::startAsAnInstallBeginsLeavesIt()
{
    QFETCH(QString, heldAfter);
    QFETCH(bool, copy);
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("install-begins");
    QDir(work).removeRecursively();
    // The shim watches the folder of the update, where those writes are.
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    const auto startInstall = [&](QProcess &install, const Site &site, const Faults &faults) {
        startWatched(install, "sh", {script, site.program(), site.archives(), QString()}, updateFolder, &faults);
    };
    Faults counting;
    counting.log = work + "/changes";
    QDir(updateFolder).removeRecursively();
    QProcess logged;
    startInstall(logged, makeSite(work + "/logged", m_archive, updateFolder + "/archive"), counting);
    QCOMPARE(endOf(logged), 0);
    const int change = numberOf(changesIn(counting.log), heldAfter);
    QVERIFY(change > 0);

    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(work + "/site", m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    Faults faults;
    faults.holdAt = change;
    QProcess install;
    startInstall(install, site, faults);
    const pid_t held = heldGroup(updateFolder);
    QVERIFY(held > 0);
    const QMap<QString, QByteArray> before = contentsOf(site.folder());
    QStringList found;
    if (copy) {
        UpdateTerminalService running(m_env.get());
        running.setHost(QString());
        running.setProgramFile(site.program());
        QSignalSpy errors(&running, &IService::error);
        running.run();
        for (const QList<QVariant> &error : std::as_const(errors))
            found.append("the copy showed: " + error.value(0).toString() + " / " + error.value(1).toString());
        for (const QString &line : m_log->lines())
            if (line.contains("[UPDATER]"))
                found.append("the copy logged: " + line);
    } else {
        QProcess start;
        beginProgramStart(start, site);
        endOf(start);
        const QString said = QString::fromUtf8(start.readAllStandardError()).trimmed();
        if (said.contains("status=error"))
            found.append("the start logged: " + said);
        if (startsOf(site) > 0)
            found.append("the start ran the program beside the install");
    }
    if (contentsOf(site.folder()) != before)
        found.append("the program's folder was changed beside the install");
    if (!QFile::exists(site.archives() + "/content.7z"))
        found.append("the update was removed while it was installed");
    if (!releasedAndEnded(updateFolder, held) || endOf(install) != 0)
        found.append("the install did not end");
    found += endedNewAndStartedOnce(site, oldBuild);
    QVERIFY(noneOf(found));
}

// Taps yes on the offered update inside the application's event loop, as the waiter does, and turns the loop
// until the program quits it; the step given runs on the loop's timer every few milliseconds meanwhile, and the
// other one right after the yes, before the loop turns again. False when the program never quit.
bool TestUpdater::acceptAndRunUntilQuit(const std::function<void()> &step, const std::function<void()> &afterYes)
{
    const auto callback = m_requests->first().at(2).value<std::function<void(bool)>>();
    QTimer::singleShot(0, [callback, afterYes] {
        callback(true);
        if (afterYes)
            afterYes();
    });
    QTimer turns;
    if (step) {
        connect(&turns, &QTimer::timeout, step);
        turns.start(10);
    }
    // Only a guard against a program that never quits: it quits at the latest when its own wait has passed.
    QTimer hung;
    hung.setSingleShot(true);
    connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    hung.start(120000);
    return QCoreApplication::exec() == 0;
}

// The tests' runner only notes the install; this service starts it as the program does, as its child.
void TestUpdater::serveTheProgram(const Site &site)
{
    m_service = std::make_unique<UpdateTerminalService>(m_env.get());
    m_service->setHost(kHost);
    m_service->setProgramFile(site.program());
    m_requests = std::make_unique<QSignalSpy>(m_service.get(), &IService::request);
}

// The program quits for the install it started only once the install holds the program's folder, so that
// a start that follows its end, as a supervisor that restarts it makes one, finds the install at work, and its
// event loop turns meanwhile, so that its window draws and answers. The install here waits for the folder
// first, which another holds until the install is at its lock, and it is the program's loop that lets it go:
// the install takes the folder only if the loop turns while the program waits.
void TestUpdater::programQuitsOnceTheInstallHoldsTheFolder()
{
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("quitting"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    m_service->setProgramFile(site.program());
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    // Held right after its first change to the program's folder, the install holds it until let go.
    Faults faults;
    faults.holdAt = 1;
    QProcess install;
    m_service->setRunner([&](const QString &program, const QStringList &arguments, int installWatch) {
        // This process does not quit, so the install is not told to wait for it.
        startWatched(install, program, arguments.mid(0, arguments.size() - 1) << QString(), site.folder(), &faults,
                     installWatch);
        return install.processId();
    });
    int folderLock = ::open(QFile::encodeName(site.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderLock >= 0 && ::flock(folderLock, LOCK_EX) == 0);
    const bool quit = acceptAndRunUntilQuit([&] {
        if (folderLock >= 0 && !holdersOf(site.folder()).isEmpty()) {
            ::close(folderLock);
            folderLock = -1;
        }
    });
    const bool heldAtQuit = UpdateStage::installAtWork(site.folder());
    QStringList found;
    if (!quit)
        found.append("the program never quit");
    if (folderLock >= 0) {
        found.append("the program's loop did not turn while it waited for the install");
        ::close(folderLock);
    }
    if (!heldAtQuit)
        found.append("the program quit before the install held its folder");
    if (!releasedAndEnded(site.folder(), heldGroup(site.folder())) || endOf(install) != 0)
        found.append("the install did not end");
    found += endedNewAndStartedOnce(site, oldBuild);
    QVERIFY(noneOf(found));
}

// The program's folder refuses the install's first change, as a folder that the terminal's user may not
// write refuses it (the shim refuses it to a test run as root too): the install leaves its reason and starts
// the program again. The program that started it quits as soon as the install has ended, while the install
// waits for it, and before the install starts the program again, so that two programs never run at once on
// the point database; and the program then started reports the failure.
void TestUpdater::programQuitsAsARefusedInstallEnds()
{
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("refused-install"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    m_service->setProgramFile(site.program());
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    // This process goes on once it has quit: a process of its own stands for the program's life, for the
    // install to wait for, and ends once the program has quit.
    QProcess running;
    running.start("sleep", {"600"});
    QVERIFY(running.waitForStarted());
    Faults faults;
    faults.refuseAt = 1;
    QProcess install;
    m_service->setRunner([&](const QString &program, const QStringList &arguments, int installWatch) {
        startWatched(install, program,
                     arguments.mid(0, arguments.size() - 1) << QString::number(running.processId()), site.folder(),
                     &faults, installWatch);
        return install.processId();
    });
    const bool quit = acceptAndRunUntilQuit();
    const int startsAtQuit = startsOf(site);
    const bool installEndedAtQuit = QFile::exists(site.report());
    const bool installWaitedAtQuit = groupRuns(pid_t(install.property("group").toLongLong()));
    running.kill();
    running.waitForFinished();
    QStringList found;
    if (!quit)
        found.append("the program never quit");
    if (startsAtQuit > 0)
        found.append("the install started the program again before the first one quit: two ran at once");
    if (!installEndedAtQuit)
        found.append("the program quit before the install had ended");
    if (!installWaitedAtQuit)
        found.append("the program quit only after the install had ended and gone");
    if (endOf(install) != 0)
        found.append("the install failed");
    waitedFor(site.started());
    if (judged(site, oldBuild) != QLatin1String("old reported"))
        found.append("the install leaves " + judged(site, oldBuild));
    if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
        found.append("the stage is left");
    if (startsOf(site) != 1)
        found.append(QStringLiteral("the program was started %1 times").arg(startsOf(site)));
    UpdateTerminalService next(m_env.get());
    next.setHost(QString());
    next.setProgramFile(site.program());
    QSignalSpy errors(&next, &IService::error);
    next.run();
    if (errors.size() != 1 || errors.first().at(0).toString() != QStringLiteral("Не удалось установить обновление"))
        found.append(QStringLiteral("the program then started showed %1 errors").arg(errors.size()));
    if (m_log->count("[UPDATER] op=install status=error msg=\"cannot make " + UpdateStage::folderOf(site.folder()), 2)
        != 1)
        found.append("the program then started logged: " + m_log->lines().join(" | "));
    QVERIFY(noneOf(found));
}

void TestUpdater::installKilledWhileItWaitsForTheFolder_data()
{
    QTest::addColumn<bool>("shellAlone");
    QTest::newRow("its process group killed") << false;
    QTest::newRow("its shell alone killed, its lock's tool going on") << true;
}

// The install waits for the program's folder, which another holds, and is killed there: its process group at
// once, or its shell alone, while the tool that waits for the lock goes on and takes the folder once let go. It
// made no stage, and nothing would start the program again. The program, which starts the install as it always
// does, as its child in a session of its own, stays running and says that the update was not installed; no
// other program is started, and the folder holds the old build whole.
void TestUpdater::installKilledWhileItWaitsForTheFolder()
{
    QFETCH(bool, shellAlone);
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("killed-waiting"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    serveTheProgram(site);
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    // The loop ends otherwise than by the program's quit once the failure is reported.
    connect(m_service.get(), &IService::error, this, [] { QCoreApplication::exit(2); }, Qt::QueuedConnection);
    int folderLock = ::open(QFile::encodeName(site.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderLock >= 0 && ::flock(folderLock, LOCK_EX) == 0);
    pid_t install = 0;
    const bool quit = acceptAndRunUntilQuit([&] {
        if (install != 0 || (install = groupWaitingForTheFolder(site.folder())) == 0)
            return;
        ::kill(shellAlone ? install : -install, SIGKILL);
        ::close(folderLock);
        folderLock = -1;
    });
    if (folderLock >= 0)
        ::close(folderLock);
    QStringList found;
    if (install == 0)
        found.append("the install never waited for the folder");
    if (quit)
        found.append("the program quit with nothing to start it again");
    if (errors.size() != 1 || errors.first().at(0).toString() != QStringLiteral("Не удалось установить обновление")
        || errors.first().at(1).toString() != QStringLiteral("Программа осталась в прежней версии."))
        found.append(QStringLiteral("the program showed %1 errors").arg(errors.size()));
    if (install > 0) {
        const QDeadlineTimer deadline(60000);
        while (groupRuns(install) && !deadline.hasExpired())
            QThread::msleep(10);
        if (groupRuns(install))
            found.append("the install did not end");
        // The program's child, whose end it looked at and left.
        ::waitpid(install, nullptr, 0);
    }
    if (startsOf(site) != 0)
        found.append(QStringLiteral("the program was started %1 times beside the one running").arg(startsOf(site)));
    const QString build = buildIn(site.folder(), oldBuild);
    if (build != QLatin1String("old"))
        found.append("the folder holds " + build);
    if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
        found.append("a stage is left");
    QVERIFY(noneOf(found));
}

void TestUpdater::installDeadAtItsLockKeepsTheProgram_data()
{
    QTest::addColumn<bool>("shellAlone");
    QTest::addColumn<bool>("endToBeWaitedFor");
    QTest::newRow("its shell killed, its lock's tool waiting as the wait runs out") << true << true;
    QTest::newRow("its shell killed, the wait running out before its end can be waited for") << true << false;
    QTest::newRow("its process group killed, its watch closed before its end can be waited for") << false << false;
}

// The install waits for the program's folder, which another holds, and is killed there before the program's wait
// for it begins: its shell alone, while the tool that waits for the lock goes on waiting all through the wait, or
// its process group. The program decides as its wait runs out, or as the watch closes, on an end that has
// happened, whether or not it can wait for that end yet: the end of a process is told to its parent only a moment
// after it has let go of all it held, and here a tracer holds that news until the program has decided. The
// install made no stage, and nothing would start the program again: the program stays and says once that the
// update was not installed. Once the folder is let go, the lock's tool ends, nothing is started and the folder
// holds the old build whole.
void TestUpdater::installDeadAtItsLockKeepsTheProgram()
{
    QFETCH(bool, shellAlone);
    QFETCH(bool, endToBeWaitedFor);
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("dead-at-its-lock"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    m_service->setProgramFile(site.program());
    // The runner below hands the install over only once it is dead, so the wait, however short, runs out after
    // its end.
    m_service->setInstallTakesOverTimeout(100);
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    connect(m_service.get(), &IService::error, this, [] { QCoreApplication::exit(2); }, Qt::QueuedConnection);
    const int folderLock = ::open(QFile::encodeName(site.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderLock >= 0 && ::flock(folderLock, LOCK_EX) == 0);
    pid_t install = 0;
    std::unique_ptr<EndNewsHeld> endNews;
    QStringList found;
    m_service->setRunner([&](const QString &program, const QStringList &arguments, int installWatch) {
        // This process does not quit, so the install is not told to wait for it.
        install = startAsTheProgramDoes(program, arguments.mid(0, arguments.size() - 1) << QString(), installWatch);
        if (install == 0 || !waitedUntil([&] { return groupWaitingForTheFolder(site.folder()) == install; })) {
            found.append("the install never waited for the folder");
            return qint64(install);
        }
        if (!endToBeWaitedFor)
            endNews = std::make_unique<EndNewsHeld>(install);
        ::kill(shellAlone ? install : -install, SIGKILL);
        // Its shell is a zombie, its parent's to wait for, and in the group nothing else runs but the lock's tool
        // left waiting.
        if (!waitedUntil([&] {
                return statusOf(install).value(0) == "Z" && (shellAlone || !groupRuns(install));
            }))
            found.append("the install did not end when killed");
        return qint64(install);
    });
    const bool quit = acceptAndRunUntilQuit();
    const bool lockToolWaitedAtTheEnd = lockToolWaitingForTheFolder(site.folder()) != 0;
    const bool endNewsHeld = endNews && endNews->held();
    endNews.reset();
    ::close(folderLock);
    if (install > 0) {
        if (!waitedUntil([&] { return !groupRuns(install); }))
            found.append("the install's lock tool did not end once the folder was let go");
        // The program's child, whose end it looked at and left.
        ::waitpid(install, nullptr, 0);
    }
    if (!endToBeWaitedFor && !endNewsHeld)
        QSKIP("no process may trace another on this machine, so the news of an end cannot be held");
    if (shellAlone && !lockToolWaitedAtTheEnd)
        found.append("the lock's tool no longer waited for the folder when the program decided");
    if (quit)
        found.append("the program quit with nothing to start it again");
    if (errors.size() != 1 || errors.first().at(0).toString() != QStringLiteral("Не удалось установить обновление")
        || errors.first().at(1).toString() != QStringLiteral("Программа осталась в прежней версии."))
        found.append(QStringLiteral("the program showed %1 errors").arg(errors.size()));
    if (startsOf(site) != 0)
        found.append(QStringLiteral("the program was started %1 times beside the one running").arg(startsOf(site)));
    const QString build = buildIn(site.folder(), oldBuild);
    if (build != QLatin1String("old"))
        found.append("the folder holds " + build);
    if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
        found.append("a stage is left");
    QVERIFY(noneOf(found));
}

// The install waits for the program's folder while another install holds it, and its shell is killed there. The
// other install is then cut on its way: it leaves its stage and lets go of the folder, a moment before the tool
// that waits for the lock is woken, a moment that the tool, stopped, holds open here. The program looks at the
// folder then, and finds the stage with no one at work there; a start made meanwhile settles the stage and goes on
// as the program. The program quits once its install's lock tool has ended, the stage gone: the stage it saw was
// the work of another install, which the start that settles it follows as the program, however soon that start
// comes. Staying, the program would run beside that one, both on one point database.
void TestUpdater::stageSeenAndSettledByAStartLetsTheProgramGo()
{
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("stage-seen"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    m_service->setProgramFile(site.program());
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    connect(m_service.get(), &IService::error, this, [] { QCoreApplication::exit(2); }, Qt::QueuedConnection);
    // The other install's hold of the folder.
    int folderLock = ::open(QFile::encodeName(site.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderLock >= 0 && ::flock(folderLock, LOCK_EX) == 0);
    // The program looks at a stage and then tries the folder's lock, which opens the folder: so the test learns
    // that it has looked.
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(opens >= 0);
    pid_t install = 0;
    pid_t lockTool = 0;
    QStringList found;
    m_service->setRunner([&](const QString &program, const QStringList &arguments, int installWatch) {
        // This process does not quit, so the install is not told to wait for it.
        install = startAsTheProgramDoes(program, arguments.mid(0, arguments.size() - 1) << QString(), installWatch);
        if (install == 0
            || !waitedUntil([&] { return (lockTool = lockToolWaitingForTheFolder(site.folder())) != 0; })) {
            found.append("the install never waited for the folder");
            return qint64(install);
        }
        ::kill(lockTool, SIGSTOP);
        ::kill(install, SIGKILL);
        if (!waitedUntil([&] { return statusOf(lockTool).value(0) == "T" && statusOf(install).value(0) == "Z"; }))
            found.append("the install's shell did not end, or its lock's tool did not stop");
        // The other install, cut right after it made its stage.
        QDir().mkpath(UpdateStage::folderOf(site.folder()) + "/new");
        ::close(folderLock);
        folderLock = -1;
        ::inotify_add_watch(opens, QFile::encodeName(site.folder()).constData(), IN_OPEN);
        return qint64(install);
    });
    bool settled = false;
    int turnsSinceSettled = 0;
    const bool quit = acceptAndRunUntilQuit([&] {
        if (!settled) {
            if (folderOpened(opens)) {
                runProgramStart(site);
                settled = true;
            }
            return;
        }
        // The program looks at the folder again, the stage gone, before its install's lock tool ends, so that a
        // program that forgets the stage once it is gone quits no more: its loop turns a few times first.
        if (++turnsSinceSettled == 3)
            ::kill(lockTool, SIGCONT);
    });
    ::close(opens);
    if (folderLock >= 0)
        ::close(folderLock);
    if (lockTool > 0 && turnsSinceSettled < 3)
        ::kill(lockTool, SIGCONT);
    if (install > 0) {
        if (!waitedUntil([&] { return !groupRuns(install); }))
            found.append("the install's lock tool did not end");
        ::waitpid(install, nullptr, 0);
    }
    if (!settled)
        found.append("the program never looked at the stage");
    if (!quit)
        found.append("the program stayed beside the start that settled the stage and went on as the program: two on "
                     "one point database");
    for (const QList<QVariant> &error : std::as_const(errors))
        found.append("the program showed: " + error.value(0).toString() + " / " + error.value(1).toString());
    if (startsOf(site) != 1)
        found.append(QStringLiteral("the program was started %1 times, not once by the start").arg(startsOf(site)));
    const QString build = buildIn(site.folder(), oldBuild);
    if (build != QLatin1String("old"))
        found.append("the folder holds " + build);
    if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
        found.append("a stage is left");
    QVERIFY(noneOf(found));
}

// An install whose folder another install holds gives up waiting for it at once, and ends by its own way out,
// which leaves the program's start to the work that holds the folder; the program's loop is held from the yes
// until then, as a busy window holds it, so that the program looks only at an install that has ended and made
// no stage. The program quits all the same: staying, it would run beside the program that work starts.
void TestUpdater::installThatEndsOnItsOwnLetsTheProgramGo()
{
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("gave-up"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    serveTheProgram(site);
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    connect(m_service.get(), &IService::error, this, [] { QCoreApplication::exit(2); }, Qt::QueuedConnection);
    const int folderLock = ::open(QFile::encodeName(site.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderLock >= 0 && ::flock(folderLock, LOCK_EX) == 0);
    qputenv("VL4_UPDATE_LOCK_WAIT", "0");
    pid_t install = 0;
    const bool quit = acceptAndRunUntilQuit({}, [&] {
        const QList<pid_t> children = processesWhere([](pid_t pid, const QList<QByteArray> &fields) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
            return fields.at(1).toInt() == ::getpid() && name.open(QIODevice::ReadOnly) && name.readAll() == "sh\n";
        });
        install = children.value(0);
        siginfo_t end{};
        if (install > 0)
            ::waitid(P_PID, id_t(install), &end, WEXITED | WNOWAIT);
    });
    qunsetenv("VL4_UPDATE_LOCK_WAIT");
    ::close(folderLock);
    if (install > 0)
        ::waitpid(install, nullptr, 0);
    QStringList found;
    if (install == 0)
        found.append("no install was started");
    if (!quit)
        found.append("the program stayed beside the one the folder's holder starts");
    for (const QList<QVariant> &error : std::as_const(errors))
        found.append("the program showed: " + error.value(0).toString() + " / " + error.value(1).toString());
    if (startsOf(site) != 0)
        found.append(QStringLiteral("the install started the program %1 times").arg(startsOf(site)));
    const QString build = buildIn(site.folder(), oldBuild);
    if (build != QLatin1String("old"))
        found.append("the folder holds " + build);
    QVERIFY(noneOf(found));
}

// The install waits for the program's folder, which another install or settling holds, all through the
// program's wait for it: it has made no stage and has not ended when the wait runs out. The program quits all
// the same and shows nothing: staying, it would run beside the program that the install starts once it has the
// folder, both on one point database, with the folder swapped to the new build under the one that stayed. Once
// the holder lets go, the install puts the new build in place and starts the program once, the first one gone.
void TestUpdater::installStillAtWorkWhenTheWaitRunsOutLetsTheProgramGo()
{
    const QString updateFolder = UpdateTerminalService::localUpdateFolder();
    QDir(updateFolder).removeRecursively();
    const Site site = makeSite(m_dir.filePath("still-waiting"), m_archive, updateFolder + "/archive");
    const QMap<QString, QByteArray> oldBuild = contentsOf(site.folder());
    m_service->setProgramFile(site.program());
    // The runner below hands the install over only once it waits for the folder, so the wait, however short,
    // runs out while it waits there.
    m_service->setInstallTakesOverTimeout(100);
    runCheck(1);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy errors(m_service.get(), &IService::error);
    connect(m_service.get(), &IService::error, this, [] { QCoreApplication::exit(2); }, Qt::QueuedConnection);
    // The program's life, for the install to wait for: it ends when the program quits, and not otherwise.
    QProcess running;
    running.start("sleep", {"600"});
    QVERIFY(running.waitForStarted());
    const int folderLock = ::open(QFile::encodeName(site.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderLock >= 0 && ::flock(folderLock, LOCK_EX) == 0);
    QProcess install;
    bool waitedForTheFolder = false;
    m_service->setRunner([&](const QString &program, const QStringList &arguments, int installWatch) {
        startWatched(install, program,
                     arguments.mid(0, arguments.size() - 1) << QString::number(running.processId()), site.folder(),
                     nullptr, installWatch);
        const QDeadlineTimer deadline(60000);
        while (!(waitedForTheFolder = groupWaitingForTheFolder(site.folder()) != 0) && !deadline.hasExpired())
            QThread::msleep(5);
        return install.processId();
    });
    const bool quit = acceptAndRunUntilQuit();
    const bool waitingAtQuit = groupWaitingForTheFolder(site.folder()) != 0;
    if (quit) {
        running.kill();
        running.waitForFinished();
    }
    ::close(folderLock);
    const int installEnd = endOf(install);
    QStringList found;
    if (!waitedForTheFolder)
        found.append("the install never waited for the folder");
    if (!waitingAtQuit)
        found.append("the install no longer waited for the folder when the program's wait ran out");
    if (!quit)
        found.append("the program stayed beside an install still at work");
    for (const QList<QVariant> &error : std::as_const(errors))
        found.append("the program showed: " + error.value(0).toString() + " / " + error.value(1).toString());
    if (installEnd != 0)
        found.append("the install failed");
    if (!quit && startsOf(site) > 0)
        found.append("the install swapped the folder to the " + buildIn(site.folder(), oldBuild)
                     + " build under the program that stayed and started a second one: two on one point database");
    found += endedNewAndStartedOnce(site, oldBuild);
    running.kill();
    running.waitForFinished();
    QVERIFY(noneOf(found));
}

// An install cut right after its plan is settled by the program's start, as its main() starts, and each
// change of the settling in turn is held past the time after which the start counts it slow, while the
// program is started again: no start goes on as the program before the settling has put one build in place
// whole, and the program then runs once, on the new build.
void TestUpdater::slowSettlingIsWaitedFor()
{
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("slow-settling");
    QDir(work).removeRecursively();
    const int planned = numberOf(changesOf(script, work, m_archive), ".*/\\.update_stage/plan");
    QVERIFY(planned > 0);
    const Site cut = makeSite(work + "/cut", m_archive);
    const QMap<QString, QByteArray> oldBuild = contentsOf(cut.folder());
    Faults cutting;
    cutting.cutAt = planned;
    QVERIFY(runInstall(script, cut, &cutting) < 0);
    QFile::remove(cut.archives() + "/content.7z");
    const Site probe = copySite(cut, work + "/probe");
    const Faults counting;
    QCOMPARE(runStart(probe, &counting), 1);
    const int settlingChanges = countedOver(probe.folder()).changes;
    QVERIFY(settlingChanges > 1);
    constexpr int slowAfterMs = 300;

    const QStringList faults = sideBySide(settlingChanges, [&](int change) {
        const QString road = QStringLiteral("the settling held after change %1: ").arg(change);
        const Site site = copySite(cut, work + '/' + QString::number(change));
        QStringList found;
        Faults faults;
        faults.holdAt = change;
        QProcess start;
        beginProgramStart(start, site, slowAfterMs, &faults);
        const pid_t held = heldGroup(site.folder());
        if (held == 0)
            return QStringList{road + "the settling never made that change"};
        // Past that time the start notes that it waits on; a start that gives the settling up ends instead.
        QByteArray said;
        const QDeadlineTimer deadline(60000);
        while (!said.contains("op=resume status=slow") && start.state() != QProcess::NotRunning
               && !deadline.hasExpired()) {
            start.waitForReadyRead(10);
            said += start.readAllStandardError();
        }
        if (startsOf(site) > 0)
            found.append(road + "the start went on as the program over " + judged(site, oldBuild));
        // Held once it removed the stage, the settling is done with the folder, and the next start runs.
        const bool settling = QFileInfo::exists(UpdateStage::folderOf(site.folder()));
        const int startsBefore = startsOf(site);
        runProgramStart(site);
        if (settling && startsOf(site) > startsBefore)
            found.append(road + "the next start ran the program while the folder was settled");
        if (!releasedAndEnded(site.folder(), held))
            found.append(road + "the settling did not end");
        endOf(start);
        said += start.readAllStandardError();
        if (said.contains("status=error"))
            found.append(road + "the start logged: " + QString::fromUtf8(said).trimmed());
        // The start that settled a new build starts it apart from itself.
        const int expectedStarts = settling ? 1 : 2;
        const QDeadlineTimer started(20000);
        while (startsOf(site) < expectedStarts && !started.hasExpired())
            QThread::msleep(5);
        const QString judgement = judged(site, oldBuild);
        if (judgement != QLatin1String("new"))
            found.append(road + "the folder holds " + judgement);
        if (QFileInfo::exists(UpdateStage::folderOf(site.folder())))
            found.append(road + "the stage is left");
        if (startsOf(site) != expectedStarts)
            found.append(road + QStringLiteral("the program was started %1 times").arg(startsOf(site)));
        QDir(site.root).removeRecursively();
        return found;
    });
    QVERIFY2(noneOf(faults),
             qPrintable(QStringLiteral("%1 faults over %2 slow settlings").arg(faults.size()).arg(settlingChanges)));
}

// Two installs cut on their way: one right after its plan was on the disk, which the kept script finishes, and
// one cut just as it began to take itself back after a step that failed (its "back" marker made right after it
// put content/ in place), which the kept script takes back, its reason left.
const QMap<QString, CutInstall> &TestUpdater::cutInstallsToSettle()
{
    if (!m_cutInstalls.isEmpty())
        return m_cutInstalls;
    const QString script = writtenInstallerScript();
    const QString work = m_dir.filePath("killed-settling");
    QDir(work).removeRecursively();
    const QStringList changes = changesOf(script, work, m_archive);
    const std::tuple<QString, int, bool, QString> roads[] = {
        {"finished", numberOf(changes, ".*/\\.update_stage/plan"), false, "new"},
        {"taken back", numberOf(changes, ".*/program/content"), true, "old reported"},
    };
    for (const auto &[road, cutAt, takenBack, settled] : roads) {
        if (cutAt == 0)
            qFatal("the install made no change to cut %s at", qPrintable(road));
        CutInstall cut{makeSite(work + '/' + road, m_archive)};
        cut.oldBuild = contentsOf(cut.site.folder());
        cut.settled = settled;
        Faults cutting;
        cutting.cutAt = cutAt;
        runInstall(script, cut.site, &cutting);
        QFile::remove(cut.site.archives() + "/content.7z");
        if (takenBack)
            writeFile(UpdateStage::folderOf(cut.site.folder()) + "/back", QByteArray());
        const Site probe = copySite(cut.site, work + "/probe");
        Faults counting;
        counting.log = work + "/settling";
        QFile::remove(counting.log);
        runStart(probe, &counting);
        if (judged(probe, cut.oldBuild) != settled)
            qFatal("the %s install settles to %s", qPrintable(road), qPrintable(judged(probe, cut.oldBuild)));
        for (const QString &change : changesIn(counting.log))
            cut.settlingChanges.append(QDir(probe.folder()).relativeFilePath(change));
        QDir(probe.root).removeRecursively();
        m_cutInstalls.insert(road, cut);
    }
    return m_cutInstalls;
}

void TestUpdater::killedSettlingIsSettledAgain_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("change"); // the settling's change after which its shell is killed; 0: at every run
    QTest::addColumn<bool>("toolStopped");
    const QMap<QString, CutInstall> &cuts = cutInstallsToSettle();
    for (auto cut = cuts.cbegin(); cut != cuts.cend(); ++cut) {
        const QString road = cut.key();
        const QStringList &changes = cut->settlingChanges;
        for (int change = 1; change <= changes.size(); ++change)
            for (const bool toolStopped : {false, true})
                QTest::addRow("%s, shell killed after change %d (%s)%s", qPrintable(road), change,
                              qPrintable(changes.at(change - 1)), toolStopped ? ", its tool stopped" : "")
                    << road << change << toolStopped;
        QTest::addRow("%s, shell killed at every run", qPrintable(road)) << road << 0 << false;
    }
}

// A start settles a cut install with the script it kept, and that script's shell alone is killed right after
// one of its changes, as the system short of memory or a kill ends it, while the tool that made the change
// goes on or stops there; or it is killed so at every run. No start goes on as the program over a folder that
// is not one build whole: the start settles again, or, where it cannot, leaves the program unstarted, and the
// next start settles it. After at most that one more start the folder holds the build the settling leaves,
// the old one with the install's reason still there to report, and no stage. The start began as the build the
// install replaces, so over the new build it starts that build afresh, and only over the old one does it go on
// as the program. A script killed at every run is run three times before the start gives the folder up.
void TestUpdater::killedSettlingIsSettledAgain()
{
    QFETCH(QString, road);
    QFETCH(int, change);
    QFETCH(bool, toolStopped);
    const CutInstall cut = cutInstallsToSettle().value(road);
    const Site site = copySite(cut.site, m_dir.filePath("killed-settling/site"));
    const QString stage = UpdateStage::folderOf(site.folder());
    const QStringList outcomes{"nothing to settle", "the new build", "the old build", "unsettled"};
    // Every outcome but an install at work lets the program run over the folder: the new build started afresh
    // in the start's place, or else the start itself going on as the program.
    const auto startRoad = [&](const QString &which, int outcome, QStringList &found) {
        if (outcome < 0) {
            found.append(which + " was killed");
            return false;
        }
        if (outcome >= outcomes.size())
            return false;
        const bool afresh = outcome == 1;
        const QString over =
            (afresh ? " started the new build afresh (" : " went on as the program (") + outcomes.at(outcome) + ") over ";
        const QString judgement = judgedBesideStage(site, cut.oldBuild);
        if (!settledWhole(judgement))
            found.append(which + over + judgement);
        else if (QFileInfo::exists(stage))
            found.append(which + over + judgement + " with the stage left to settle");
        else if (afresh != (judgement == QLatin1String("new")))
            found.append(which + over + judgement
                         + (afresh ? ": it started the build it began as" : ": the build it began as ran over the new one"));
        return true;
    };
    Faults faults;
    faults.killShellAt = change;
    faults.killShellFrom = change == 0 ? 1 : 0;
    faults.stopTool = toolStopped;
    QProcess killed;
    beginStart(killed, site, &faults);
    QStringList found;
    const int outcome = endOf(killed);
    constexpr int kRunsOfAScriptKilledEachTime = 3;
    const int runs = countedOver(site.folder()).shellsKilled;
    if (change == 0 && runs != kRunsOfAScriptKilledEachTime)
        found.append(QStringLiteral("the start ran the script killed at every run %1 times instead of %2")
                         .arg(runs)
                         .arg(kRunsOfAScriptKilledEachTime));
    if (!startRoad("the start", outcome, found) && !startRoad("the next start", runStart(site), found))
        found.append("the next start did not run the program either");
    const QString judgement = judged(site, cut.oldBuild);
    if (judgement != cut.settled)
        found.append("the folder holds " + judgement + " instead of " + cut.settled);
    if (QFileInfo::exists(stage))
        found.append("the stage is left");
    QDir(site.root).removeRecursively();
    QVERIFY(noneOf(found));
}

void TestUpdater::quitWhileTheCheckWaits_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("index on its way") << kIndex;
    QTest::newRow("archive on its way") << kArchive;
}

// The program quits while the check waits for the repository: the service goes at once, its check stops
// with it without a report or an offer, and the reply that ends afterwards touches nothing of it.
void TestUpdater::quitWhileTheCheckWaits()
{
    QFETCH(QString, path);
    m_answers.insert(path, Answer{200, {}, "<Upd", Answer::Delivery::Stalls});
    m_service->setStallTimeout(600000);
    m_service->run();
    auto asked = [this, path] {
        for (const Request &request : m_server->requests())
            if (request.path == path)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(asked(), 20000);
    m_requests.reset();
    m_service.reset();
    m_server.reset();
    QTRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount() == 0, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(m_log->count("[UPDATER]"), 0);
}

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
