#include "fakecloudserver.h"
#include "recordedlog.h"
#include "testsupport.h"

#include "services/env/appenv.h"
#include "services/updater/updateterminalservice.h"
#include "services/vlapi/httprunners.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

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

// A 7-Zip archive holding the folder "content" with one file, made by 7za as the repository's are.
QByteArray makeArchive(const QString &workFolder)
{
    const QString source = workFolder + "/source";
    writeFile(source + "/content/new.txt", "new build");
    const QString archive = workFolder + "/content.7z";
    QProcess zip;
    zip.setWorkingDirectory(source);
    zip.start("7za", {"a", archive, "content"});
    if (!zip.waitForFinished(60000) || zip.exitCode() != 0)
        qFatal("7za failed: %s", zip.readAll().constData());
    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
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
    void unwritableScriptIsReported();
    void quitWhileTheCheckWaits_data();
    void quitWhileTheCheckWaits();

private:
    void runCheck(int expectedRequests);

    QTemporaryDir m_dir;
    QByteArray m_archive;
    std::unique_ptr<RecordedLog> m_log;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<UpdateTerminalService> m_service;
    std::unique_ptr<QSignalSpy> m_requests;
    QMap<QString, Answer> m_answers;
    QList<QStringList> m_started;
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
    m_service->setRunner([this](const QString &program, const QStringList &arguments) {
        m_started.append(QStringList{program} + arguments);
        return true;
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
    // one as a whole, other files stay, and the program is started again.
    const QString program = m_dir.filePath("program");
    QVERIFY(writeFile(program + "/content/old.txt", "old build"));
    QVERIFY(writeFile(program + "/keep.txt", "kept"));
    const QString marker = m_dir.filePath("started");
    QVERIFY(writeFile(program + "/vl4App", "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n"));
    QFile::setPermissions(program + "/vl4App", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess script;
    script.start("sh", {call.at(1), program + "/vl4App", call.at(3), QString()});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);
    QVERIFY(script.readAllStandardError().isEmpty());
    QVERIFY(!QFile::exists(program + "/content/old.txt"));
    QVERIFY(QFile::exists(program + "/content/new.txt"));
    QVERIFY(QFile::exists(program + "/keep.txt"));
    QTRY_VERIFY(QFile::exists(marker));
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
