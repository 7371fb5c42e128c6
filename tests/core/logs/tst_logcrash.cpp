#include "logstorefixture.h"

#include "appdatahome.h"
#include "services/logs/logwriter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

const char *const childSwitch = "--write-until-killed";

// The child: stores records without end, saying after each stored batch how many are stored.
int writeUntilKilled(const QString &dataHome)
{
    TestSupport::useDataHome(dataHome);
    LogWriter writer;
    writer.start();
    for (int stored = 0;;) {
        for (int i = 0; i < 200; ++i)
            writer.write(QStringLiteral("[TEST] op=crash n=%1").arg(stored + i), QStringLiteral("child.cpp"),
                         QStringLiteral("writeUntilKilled"), i, 1);
        if (!writer.flush())
            return 1;
        stored += 200;
        std::printf("stored %d\n", stored);
        std::fflush(stdout);
    }
}

} // namespace

class TestLogCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesSoundStore();
};

// A terminal switched off in the middle of logging: the store is whole, the records stored before
// are there, and the next start stores again.
void TestLogCrash::killedWriterLeavesSoundStore()
{
    LogStoreFixture store;
    QVERIFY(store.isValid());
    const QString dataHome = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_DATA_HOME"));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childSwitch), dataHome});
    QVERIFY(child.waitForStarted());
    int reported = 0;
    while (reported < 2000) {
        QVERIFY(child.waitForReadyRead(30000));
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("stored "))
                reported = line.mid(7).toInt();
        }
    }
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(store.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const int rows = store.value(QStringLiteral("SELECT COUNT(*) FROM logs")).toInt();
    QVERIFY2(rows >= reported, qPrintable(QStringLiteral("%1 < %2").arg(rows).arg(reported)));
    // Every record reported stored is there, once.
    QCOMPARE(store.value(QStringLiteral("SELECT COUNT(DISTINCT message) FROM logs WHERE CAST(substr(message, 19) AS "
                                        "INTEGER) < %1")
                             .arg(reported))
                 .toInt(),
             reported);

    LogWriter writer;
    writer.start();
    writer.write(QStringLiteral("after restart"), QStringLiteral("a.cpp"), QStringLiteral("f"), 1, 1);
    QVERIFY(writer.flush());
    QCOMPARE(store.value(QStringLiteral("SELECT COUNT(*) FROM logs WHERE message = 'after restart'")).toInt(), 1);
    QCOMPARE(store.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], childSwitch) == 0) {
        QCoreApplication app(argc, argv);
        return writeUntilKilled(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestLogCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logcrash.moc"
