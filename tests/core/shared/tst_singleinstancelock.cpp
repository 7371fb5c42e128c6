#include "shared/singleinstancelock.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const char tryLockArgument[] = "--try-lock";

// A second process takes the lock under the given data home; its exit code says whether it got it.
int lockInOtherProcess(const QString &dataHome)
{
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(tryLockArgument)});
    if (!other.waitForFinished(30000) || other.exitStatus() != QProcess::NormalExit)
        return -1;
    return other.exitCode();
}

} // namespace

class TestSingleInstanceLock : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path() + QStringLiteral("/not/yet/there")));
    }
    void cleanup() { m_home.reset(); }

    void oneProcessAtATime()
    {
        const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        QLockFile *raw = nullptr;
        QVERIFY(acquireSingleInstanceLock(&raw));
        std::unique_ptr<QLockFile> held(raw);
        // The missing folders were made and the lock lies in the application's data folder.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QVERIFY(folder.startsWith(dataHome));
        QVERIFY(QFile::exists(folder + QStringLiteral("/file.lock")));

        QCOMPARE(lockInOtherProcess(dataHome), 1);
        held.reset();
        QCOMPARE(lockInOtherProcess(dataHome), 0);
        // Another data home is another lock.
        QVERIFY(acquireSingleInstanceLock(&raw));
        held.reset(raw);
        QCOMPARE(lockInOtherProcess(m_home->path() + QStringLiteral("/elsewhere")), 0);
    }

    void heldByTheCallerEvenWhenRefused()
    {
        const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        QLockFile *first = nullptr;
        QVERIFY(acquireSingleInstanceLock(&first));
        std::unique_ptr<QLockFile> held(first);
        // In this process the same file is held already: refused, and the object is still handed over.
        QLockFile *second = nullptr;
        QVERIFY(!acquireSingleInstanceLock(&second));
        QVERIFY(second);
        delete second;
        QCOMPARE(lockInOtherProcess(dataHome), 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], tryLockArgument) == 0) {
        QLockFile *lock = nullptr;
        const bool taken = acquireSingleInstanceLock(&lock);
        delete lock;
        return taken ? 0 : 1;
    }
    TestSingleInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstancelock.moc"
