#include "recordedlog.h"

#include "services/logs/writelog.h"
#include "shared/failurebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// A start-up failure where no one can answer a message box (the offscreen platform of a service
// or a test run) must be logged and let the program go on to exit, never wait for a click.
class TestFailureBox : public QObject
{
    Q_OBJECT

private slots:
    void noDisplayLogsAndReturns()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        // The platform offers a screen, so only the platform itself tells that no one is looking.
        QVERIFY(QGuiApplication::primaryScreen() != nullptr);
        QVERIFY(!FailureBox::hasDisplay());

        // A box shown anyway runs its own event loop: the timer then finds it open and closes it.
        bool showing = true;
        bool blocked = false;
        QObject watch;
        QTimer::singleShot(0, &watch, [&] {
            if (!showing)
                return;
            blocked = true;
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        RecordedLog log;
        FailureBox::show(QStringLiteral("Ошибка"), QStringLiteral("База данных повреждена"));
        showing = false;

        QVERIFY(!blocked);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QCOMPARE(log.count(QStringLiteral("[APPCORE] op=failureBox status=noDisplay title=\"Ошибка\" "
                                          "text=\"База данных повреждена\""),
                           LogLevel::Critical),
                 1);
    }
};

QTEST_MAIN(TestFailureBox)
#include "tst_failurebox.moc"
