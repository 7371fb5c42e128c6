#include "services/updater/updateterminalservice.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/updater/updatestage.h"
#include "services/vlapi/httprunners.h"
#include "shared/alivecontinuation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtConcurrent>

#include <cerrno>
#include <csignal>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kDefaultHost = QStringLiteral("updates.velmora.ru");
const QString kIndexPath = QStringLiteral("/terminal/master/repository/Updates.xml");
const QString kArchiveBase = QStringLiteral("/waiter/master/repository/");
// How long the program that starts an install waits for the install to hold the program's folder: it takes
// the folder at once unless another install or settling works there.
constexpr int kInstallTakesOverMs = 30000;
// How often that program looks whether the install holds the folder meanwhile.
constexpr int kInstallLookMs = 10;
// The descriptor on which the installer holds the program's watch on it for as long as it works.
constexpr int kInstallWatch = 8;

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// A name that stays inside the archive folder: no separators, no parent step, no hidden file.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.')
           && name != QLatin1String("..");
}

// Starts the program detached, as QProcess::startDetached does (in a session of its own, with no input and
// the signals as a fresh process has them), and hands it the descriptor given as kInstallWatch, which that
// one cannot. The program is this process's child until this process quits, which it does once the program
// has taken over; the system takes it in then. Its process id, or 0 when it did not start.
qint64 startDetachedHanding(const QString &program, const QStringList &arguments, int handed)
{
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (handed >= 0)
        posix_spawn_file_actions_adddup2(&actions, handed, kInstallWatch);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t fresh;
    sigemptyset(&fresh);
    posix_spawnattr_setsigmask(&attributes, &fresh);
    sigaddset(&fresh, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &fresh);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? qint64(pid) : 0;
}

// The watch on an install: the end this process keeps, and the end it hands the install, which holds it while
// it works; both -1 when there is no descriptor to spare. Neither is left open in what this process starts
// otherwise, and the one handed over is never the install's own number, which a runner hands it on.
std::pair<int, int> openInstallWatch()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {-1, -1};
    if (ends[1] == kInstallWatch) {
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kInstallWatch + 1);
        ::close(ends[1]);
        if (moved < 0) {
            ::close(ends[0]);
            return {-1, -1};
        }
        ends[1] = moved;
    }
    return {ends[0], ends[1]};
}

// Whether the program's folder shows a stage: the first thing an install makes once it holds the folder, and
// what it leaves there when it is cut afterwards.
bool stageStands(const QString &programFolder)
{
    const QFileInfo stage(UpdateStage::folderOf(programFolder));
    return stage.exists() || stage.isSymLink();
}

// Whether the install this process started starts the program again: it is still at work, and its script
// starts the program when it is done, or it has ended by its own way out, which started the program or left
// that to the work that holds the folder. A killed install ends without, and so, as far as this process can
// tell, does one whose end it cannot see.
bool installStartsTheProgram(pid_t install)
{
    siginfo_t end{};
    // Looked at without taking the end, which stays for whoever waits for the install.
    if (::waitid(P_PID, id_t(install), &end, WEXITED | WNOHANG | WNOWAIT) == 0 && end.si_pid == install)
        return end.si_code == CLD_EXITED;
    // A process that ends lets go of all its descriptors, the watch among them, a moment before its end can be
    // waited for: one that holds none is ending, or gone.
    return !QDir(QStringLiteral("/proc/%1/fd").arg(install))
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

// Waits on the GUI thread, its loop turning, for the install that the program started to take over, and then
// quits the program: once the install holds the program's folder, so that a start that follows the program's
// end finds the install at work, or once the install has ended without (its watch closed), whichever comes
// first, and at the latest after the time given. Then the program goes only where something starts it
// again: an install that ended before it made its stage, killed while it waited for the folder, leaves the
// program running, as it was, and the program says that the update was not installed.
class InstallTakeOver : public QObject
{
public:
    InstallTakeOver(const QString &programFolder, int installWatch, pid_t install, int takesOverMs,
                    std::function<void()> notInstalled, QObject *parent)
        : QObject(parent), m_programFolder(programFolder), m_watch(installWatch), m_install(install),
          m_notInstalled(std::move(notInstalled))
    {
        if (m_watch >= 0) {
            ::fcntl(m_watch, F_SETFL, ::fcntl(m_watch, F_GETFL) | O_NONBLOCK);
            m_ended = new QSocketNotifier(m_watch, QSocketNotifier::Read, this);
            connect(m_ended, &QSocketNotifier::activated, this, [this] {
                if (installEnded())
                    quitIfStartedAgain();
            });
        }
        auto *look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] {
            if (!stageStands(m_programFolder))
                return;
            m_stageMade = true;
            if (UpdateStage::installAtWork(m_programFolder))
                end(true);
        });
        look->start(kInstallLookMs);
        QTimer::singleShot(takesOverMs, this, [this] { quitIfStartedAgain(); });
    }
    ~InstallTakeOver() override
    {
        delete m_ended;
        if (m_watch >= 0)
            ::close(m_watch);
    }

private:
    // The install writes nothing there: the watch reads its end once every holder has closed it.
    bool installEnded() const
    {
        char unused[64];
        for (;;) {
            const ssize_t got = ::read(m_watch, unused, sizeof unused);
            if (got > 0 || (got < 0 && errno == EINTR))
                continue;
            return got == 0 || errno != EAGAIN;
        }
    }
    // An install that holds or has held the folder, or that is still there, starts the program again; a cut
    // it left in the folder is the next start's to settle.
    void quitIfStartedAgain()
    {
        end(m_stageMade || stageStands(m_programFolder) || installStartsTheProgram(m_install));
    }
    void end(bool quitting)
    {
        if (m_done)
            return;
        m_done = true;
        if (m_ended)
            m_ended->setEnabled(false);
        deleteLater();
        if (quitting)
            QCoreApplication::quit();
        else
            m_notInstalled();
    }

    QString m_programFolder;
    int m_watch;
    pid_t m_install;
    std::function<void()> m_notInstalled;
    QSocketNotifier *m_ended = nullptr;
    bool m_stageMade = false;
    bool m_done = false;
};

} // namespace

QString UpdaterException::message() const
{
    switch (m_code) {
    case -4: return tr("Невозможно записать файл");
    case -3: return tr("Отсутствует подключение к интернету");
    case -2: return tr("Архивные материалы повреждены");
    default: return tr("Неизвестная ошибка");
    }
}

QString UpdaterException::description() const
{
    return m_code == -3 ? tr("Проверте подкоючение к интернету") : QString();
}

UpdateTerminalService::UpdateTerminalService(AppEnv *env, QObject *parent)
    : IService(parent), m_env(env), m_host(configuredHost()), m_programFile(QCoreApplication::applicationFilePath()),
      m_installTakesOverMs(kInstallTakesOverMs)
{
    m_runner = startDetachedHanding;
}

UpdateTerminalService::~UpdateTerminalService()
{
    {
        QMutexLocker locker(&m_stopLock);
        m_stopping = true;
        m_stopWake.wakeAll();
    }
    m_check.waitForFinished();
}

QString UpdateTerminalService::configuredHost()
{
    QSettings settings;
    return settings.value(QStringLiteral("updater/host"), kDefaultHost).toString().trimmed();
}

QString UpdateTerminalService::localUpdateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/update_temp");
}

void UpdateTerminalService::run()
{
    m_updateFolder = localUpdateFolder();
    m_archiveFolder = m_updateFolder + QStringLiteral("/archive");
    // While an install works on the program's folder the update folder is its own: the reason it has left
    // so far tells nothing of how it ends, and its archives are in use.
    if (UpdateStage::installAtWork(QFileInfo(m_programFile).absolutePath()))
        return;
    reportFailedInstall();
    QDir(m_updateFolder).removeRecursively();
    if (m_host.isEmpty())
        return;
    // The service waits for this check before it goes, so the check may use it throughout.
    m_check = QtConcurrent::run([this] {
        try {
            if (m_stopping || !indexOffersUpdate(checkUpdate()))
                return;
            prepareArchiveFolder();
            if (!downloadArchives())
                throw UpdaterException(-2);
            if (m_stopping)
                return;
            emit request(tr("Доступно обновление"), tr("Обновление готово к установке. Перезапустить?"),
                         [this](bool yes) { yes ? installUpdate() : discardUpdate(); });
        } catch (const AppException &failure) {
            // A check given up because the service goes is no failure to report.
            if (m_stopping)
                return;
            writeLog(QStringLiteral("[UPDATER] op=run status=error msg=%1 desc=%2")
                         .arg(quoted(failure.message()), quoted(failure.description())),
                     QStringLiteral("updateterminalservice"),
                     QStringLiteral("UpdateTerminalService::run::<lambda_1>::operator ()"), 57, LogLevel::Warning);
        }
    });
}

// The installer leaves the reason of an update it could not install in the update folder and starts the
// program as it was; the program it started says so.
void UpdateTerminalService::reportFailedInstall()
{
    QFile failure(m_updateFolder + QStringLiteral("/update.failed"));
    if (!failure.open(QIODevice::ReadOnly))
        return;
    const QString reason = QString::fromUtf8(failure.read(4096)).simplified();
    failure.close();
    writeLog(QStringLiteral("[UPDATER] op=install status=error msg=%1").arg(quoted(reason)),
             QStringLiteral("updateterminalservice"), QStringLiteral("UpdateTerminalService::run"), __LINE__,
             LogLevel::Warning);
    emit error(tr("Не удалось установить обновление"), tr("Программа осталась в прежней версии."));
}

QFuture<bool> UpdateTerminalService::checkUpdate()
{
    QUrl index;
    index.setScheme(QStringLiteral("https"));
    index.setHost(m_host);
    index.setPath(kIndexPath);
    // Certificate checks stay on: what the index names is run as the program.
    // The answer is read where the reply ends, on the application's thread where the service lives, and the
    // reply is always released; a service gone by then reads nothing.
    const QPointer<UpdateTerminalService> self(this);
    return thenOnce(httpGet(QNetworkRequest(index), false), [self](QNetworkReply *reply) {
        const bool failed = !reply || reply->error() != QNetworkReply::NoError;
        const QByteArray body = failed ? QByteArray() : reply->readAll();
        if (reply)
            reply->deleteLater();
        if (failed)
            throw UpdaterException(-3);
        return self ? self->readIndex(body) : false;
    });
}

// Waits on the check's thread for the index to be read on the application's thread; a service that is
// going away stops waiting at once (that thread may be the one waiting for this check).
bool UpdateTerminalService::indexOffersUpdate(QFuture<bool> found)
{
    {
        QMutexLocker locker(&m_stopLock);
        while (!found.isFinished() && !m_stopping)
            m_stopWake.wait(&m_stopLock, 20);
        if (m_stopping)
            return false;
    }
    found.waitForFinished(); // passes the failure on
    return found.resultCount() > 0 && found.result();
}

bool UpdateTerminalService::readIndex(const QByteArray &body)
{
    QString name;
    QString version;
    QStringList archiveNames;
    QXmlStreamReader reader(body);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("Name")) {
            name = reader.readElementText();
        } else if (reader.name() == QLatin1String("Version")) {
            version = reader.readElementText();
        } else if (reader.name() == QLatin1String("DownloadableArchives")) {
            archiveNames.clear();
            for (const QString &piece : reader.readElementText().split(u',', Qt::SkipEmptyParts)) {
                const QString trimmed = piece.trimmed();
                if (!trimmed.isEmpty())
                    archiveNames.append(trimmed);
            }
        }
    }
    m_packageName = name;
    m_packageVersion = version;
    if (reader.hasError() || name.isEmpty() || version.isEmpty() || archiveNames.isEmpty())
        return false;
    // The names become paths on this machine and in the repository: anything but a plain file name
    // could write or read outside their folders, so such an index offers nothing.
    if (!isPlainFileName(name) || !isPlainFileName(version))
        return false;
    for (const QString &archive : archiveNames)
        if (!isPlainFileName(archive))
            return false;
    bool ok = false;
    const qint64 available = version.section(u'-', 1, 1).toLongLong(&ok, 10);
    if (!ok || !version.contains(u'-'))
        return false;
    const qint64 current = m_env ? m_env->versionCode.get().toLongLong() : 0;
    if (available <= current)
        return false;
    m_archives.clear();
    for (const QString &archive : archiveNames) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(m_host);
        url.setPath(QStringLiteral("%1/%2/%3%4").arg(kArchiveBase, name, version, archive));
        m_archives.append({archive, url});
    }
    return true;
}

void UpdateTerminalService::prepareArchiveFolder()
{
    QDir(m_archiveFolder).removeRecursively();
    QDir().mkpath(m_archiveFolder);
}

// Fetches the address on this thread with a manager of its own; the body goes to the file when one is
// named, else it is returned. Gives up after the stall time-out without data.
QByteArray UpdateTerminalService::download(const QUrl &url, const QString &toFile)
{
    QNetworkAccessManager manager;
    std::unique_ptr<QFile> file;
    if (!toFile.isEmpty()) {
        file = std::make_unique<QFile>(toFile);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UpdaterException(-4);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QByteArray body;
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(m_stallTimeoutMs);
    bool stalled = false;
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        stalled = true;
        reply->abort();
    });
    // A service that is going away gives the download up as a stalled one.
    QTimer stopping;
    stopping.setInterval(50);
    QObject::connect(&stopping, &QTimer::timeout, &loop, [&] {
        if (!m_stopping)
            return;
        stalled = true;
        reply->abort();
    });
    stopping.start();
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        stall.start();
        const QByteArray chunk = reply->readAll();
        if (file)
            file->write(chunk);
        else
            body.append(chunk);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    stall.start();
    if (!reply->isFinished())
        loop.exec();
    if (!stalled) {
        const QByteArray rest = reply->readAll();
        if (file)
            file->write(rest);
        else
            body.append(rest);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = stalled || reply->error() != QNetworkReply::NoError || status != 200;
    if (file)
        file->close();
    delete reply;
    if (failed)
        throw UpdaterException(-3);
    return body;
}

bool UpdateTerminalService::downloadArchives()
{
    if (m_archives.isEmpty())
        return false;
    for (const UpdateArchive &archive : std::as_const(m_archives)) {
        const QString path = m_archiveFolder + u'/' + archive.name;
        // An archive that did not arrive whole or does not match its checksum is never left for the
        // installer.
        bool verified = false;
        try {
            download(archive.url, path);
            verified = verifyArchive(path, archive.url);
        } catch (const AppException &) {
            QFile::remove(path);
            throw;
        }
        if (!verified) {
            QFile::remove(path);
            return false;
        }
    }
    return true;
}

bool UpdateTerminalService::verifyArchive(const QString &path, const QUrl &url)
{
    const QString local = fileSha1(path);
    QUrl checksum = url;
    checksum.setPath(url.path() + QStringLiteral(".sha1"));
    const QString remote = fetchSha1(checksum);
    return !local.isEmpty() && !remote.isEmpty() && local == remote;
}

QString UpdateTerminalService::fileSha1(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdaterException(-2);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QString UpdateTerminalService::fetchSha1(const QUrl &url)
{
    const QString text = QString::fromUtf8(download(url, QString())).trimmed();
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).value(0).toLower();
}

void UpdateTerminalService::installUpdate()
{
    const QString scriptPath = m_updateFolder + QStringLiteral("/update.sh");
    const QByteArray text = installerScript().toUtf8();
    QFile script(scriptPath);
    // The program quits only for a script that is there whole: nothing else would start it again.
    if (text.isEmpty() || !script.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
        || script.write(text) != text.size() || !script.flush()) {
        script.close();
        const UpdaterException failure(-4);
        emit error(failure.message(), tr("Не удалось записать сценарий обновления: %1").arg(scriptPath));
        return;
    }
    script.close();
    const auto [kept, handed] = openInstallWatch();
    const qint64 install = m_runner(QStringLiteral("sh"),
                                    {scriptPath, m_programFile, m_archiveFolder,
                                     QString::number(QCoreApplication::applicationPid())},
                                    handed);
    if (handed >= 0)
        ::close(handed);
    if (install <= 0) {
        if (kept >= 0)
            ::close(kept);
        // With no install running, nothing would start the program again.
        reportNotInstalled();
        return;
    }
    // With no descriptor to spare for the watch, the install is seen only once it holds the folder.
    quitOnceTheInstallTakesOver(kept, install);
}

// An update not installed, with nothing to start the program again: the program stays as it is, and says so.
void UpdateTerminalService::reportNotInstalled()
{
    emit error(tr("Не удалось установить обновление"), tr("Программа осталась в прежней версии."));
}

// A start that comes once the program has ended, as a supervisor that restarts it makes one, must find the
// install at work: the program quits only once the install holds its folder, unless the install has already
// ended, and it draws and answers meanwhile. The install waits for this program to quit before it starts
// the program again, so that one program runs at a time; one that ended before it took the folder starts
// nothing, and the program stays.
void UpdateTerminalService::quitOnceTheInstallTakesOver(int installWatch, qint64 install)
{
    new InstallTakeOver(QFileInfo(m_programFile).absolutePath(), installWatch, pid_t(install), m_installTakesOverMs,
                        [this] { reportNotInstalled(); }, this);
}

void UpdateTerminalService::discardUpdate()
{
    QDir(m_updateFolder).removeRecursively();
}

QString UpdateTerminalService::installerScript()
{
    // The script lives beside this file as the shell program it is, built into the library.
    QFile script(QStringLiteral(":/updater/updateinstaller.sh"));
    return script.open(QIODevice::ReadOnly) ? QString::fromUtf8(script.readAll()) : QString();
}
