#include "services/updater/updateterminalservice.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/updater/updatestage.h"
#include "services/vlapi/httprunners.h"
#include "shared/alivecontinuation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtConcurrent>

#include <memory>

namespace {

const QString kDefaultHost = QStringLiteral("updates.velmora.ru");
const QString kIndexPath = QStringLiteral("/terminal/master/repository/Updates.xml");
const QString kArchiveBase = QStringLiteral("/waiter/master/repository/");
// How long the program that starts an install waits for the install to hold the program's folder: it takes
// the folder at once unless another install or settling works there.
constexpr int kInstallTakesOverMs = 30000;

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
    : IService(parent), m_env(env), m_host(configuredHost()), m_programFile(QCoreApplication::applicationFilePath())
{
    m_runner = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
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
    const bool started = m_runner(QStringLiteral("sh"), {scriptPath, m_programFile, m_archiveFolder,
                                                         QString::number(QCoreApplication::applicationPid())});
    // A start that comes once the program has ended, as a supervisor that restarts it makes one, must find
    // the install at work: the program quits only once the install holds its folder.
    const QString programFolder = QFileInfo(m_programFile).absolutePath();
    const QDeadlineTimer deadline(kInstallTakesOverMs);
    while (started && !UpdateStage::installAtWork(programFolder) && !deadline.hasExpired())
        QThread::msleep(10);
    QCoreApplication::quit();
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
