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

#include <functional>
#include <memory>

#include <signal.h>
#include <sys/resource.h>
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

// "old" or "new" when the folder holds one build whole and nothing else, else the entries that differ from
// either build: each as it is in the old or the new one, missing from both, or in neither.
QString buildIn(const QString &folder, const QMap<QString, QByteArray> &oldBuild)
{
    const QMap<QString, QByteArray> contents = contentsOf(folder);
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

// Runs the installer script as the quitting program starts it, for the program and the folder of the
// archives. With cutAt its whole process group is killed right after that change to the program's folder,
// counted over the script and every tool it runs. True when the script ran to its end.
bool runInstallerScript(const QString &script, const QString &program, const QString &archives, int cutAt = 0)
{
    QProcess run;
    if (cutAt > 0) {
        const QString counter = QFileInfo(program).path() + "-cuts";
        writeFile(counter, "0");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", VL4_CUT_SHIM);
        environment.insert("VL4_CUT_FOLDER", QFileInfo(QFileInfo(program).path()).canonicalFilePath());
        environment.insert("VL4_CUT_COUNTER", counter);
        environment.insert("VL4_CUT_AT", QString::number(cutAt));
        run.setProcessEnvironment(environment);
        run.setChildProcessModifier([] { ::setpgid(0, 0); });
    }
    run.start("sh", {script, program, archives, QString()});
    if (!run.waitForFinished(60000))
        qFatal("the installer script did not end");
    return run.exitStatus() == QProcess::NormalExit;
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
    void cutInstallIsSettled();
    void installPathIsTakenAsItIs_data();
    void installPathIsTakenAsItIs();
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
    QDir(work).removeRecursively();
    const QString archives = work + "/update/archive";
    const QString damagedArchives = work + "/damaged-update/archive";
    QVERIFY(writeFile(archives + "/content.7z", m_archive));
    QVERIFY(writeFile(damagedArchives + "/content.7z", damaged(m_archive)));
    const QString marker = work + "/started";
    const QString folder = work + "/program";
    makeProgram(folder, marker);
    const QMap<QString, QByteArray> oldBuild = contentsOf(folder);

    // Each cut is judged on its own and every fault reported, so that a failure shows which steps break.
    QStringList faults;
    int cutAt = 1;
    for (; !runInstallerScript(script, makeProgram(folder, marker), archives, cutAt); ++cutAt) {
        const QString cut = QStringLiteral("cut after change %1: ").arg(cutAt);
        QVERIFY(copyFolder(folder, work + "/next-start") && copyFolder(folder, work + "/retried")
                && copyFolder(folder, work + "/damaged"));

        QFile::remove(work + "/start-update/update.failed");
        QDir().mkpath(work + "/start-update/archive");
        const UpdateStage::Outcome outcome = UpdateStage::settle(work + "/next-start/vl4App",
                                                                  work + "/start-update/archive");
        const QString atStart = buildIn(work + "/next-start", oldBuild);
        const bool reported = QFile::exists(work + "/start-update/update.failed");
        using Outcome = UpdateStage::Outcome;
        const bool settled = outcome == Outcome::NewBuild ? atStart == "new"
                             : outcome == Outcome::OldBuild ? atStart == "old" && reported
                             : outcome == Outcome::Nothing && (atStart == "old" || atStart == "new");
        if (!settled) {
            const QStringList outcomes{"nothing", "the new build", "the old build", "unsettled"};
            faults.append(cut + "the next start settles " + outcomes.value(int(outcome))
                          + (reported ? ", reported" : "") + ", and the folder holds " + atStart);
        }

        if (!runInstallerScript(script, work + "/retried/vl4App", archives)
            || buildIn(work + "/retried", oldBuild) != "new")
            faults.append(cut + "the retried install leaves " + buildIn(work + "/retried", oldBuild));

        QFile::remove(work + "/damaged-update/update.failed");
        runInstallerScript(script, work + "/damaged/vl4App", damagedArchives);
        const QString afterDamaged = buildIn(work + "/damaged", oldBuild);
        if (afterDamaged != "old" && afterDamaged != "new")
            faults.append(cut + "an install of a damaged archive leaves " + afterDamaged);
        if (!QFile::exists(work + "/damaged-update/update.failed"))
            faults.append(cut + "an install of a damaged archive reports no failure");
    }
    for (const QString &fault : std::as_const(faults))
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults over %2 cuts").arg(faults.size()).arg(cutAt - 1)));
    QCOMPARE(buildIn(folder, oldBuild), QStringLiteral("new"));
    // Every step of the install was cut once: the stage, the extraction, the plan and each entry.
    QVERIFY2(cutAt > 20, qPrintable(QString::number(cutAt)));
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

    QVERIFY(runInstallerScript(script, program, archives));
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
