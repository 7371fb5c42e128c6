#include "appdatahome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The terminal as it is started: the real executable, offscreen, with a data folder of its own.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startCreatesAndMigratesThePointDatabase()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));

        QProcess terminal;
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        terminal.start(QStringLiteral(VL4_BINARY_DIR "/src/vl4App/vl4App"), {});
        QVERIFY(terminal.waitForStarted());

        QByteArray output;
        QDeadlineTimer deadline(60000);
        while (!output.contains("[APPCORE] op=start app=waiter") && terminal.state() == QProcess::Running
               && !deadline.hasExpired()) {
            terminal.waitForReadyRead(200);
            output += terminal.readAll();
        }
        QVERIFY2(output.contains("[APPCORE] op=start app=waiter uuid="), output.constData());
        QVERIFY(output.contains("version_name=1.2.0 version_code=144"));
        // The root window has been created and handed to the core: the process keeps running.
        QTest::qWait(500);
        output += terminal.readAll();
        QCOMPARE(terminal.state(), QProcess::Running);
        QVERIFY2(!output.contains("ReferenceError") && !output.contains("is not defined"), output.constData());
        terminal.terminate();
        QVERIFY(terminal.waitForFinished(10000));

        const QString path = TestSupport::pointDbPath(data.path());
        QVERIFY(QFile::exists(path));
        QVERIFY(TestSupport::countRows(path, QStringLiteral("migrations")) > 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
