// The time from the start of the program's process to the first frame of its first screen, on a
// fresh data and settings folder: the program's own start (the application core, then MMain.qml)
// beside a bare Qt Quick window that loads one QML file, each in a process of its own started by
// this one. The child says "frame" on its standard output when its window has drawn once.
#include "appdatahome.h"
#include "qmlappcore.h"
#include "startup/firstscreen.h"

#include "benchfigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kRounds = 5;

// The bare window imports the Qt modules the program's screens import, so that loading them is
// counted on both sides and the ratio prices the program's own start.
const char *const kBareWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
Window {
    width: 375; height: 812
    visible: true
    color: "#1B1B1B"
    Text { anchors.centerIn: parent; color: "#FFFFFF"; text: "Вход" }
})";

// Reports the first frame of the engine's window and leaves.
void reportFirstFrame(QQmlApplicationEngine &engine)
{
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window) {
        std::fprintf(stderr, "no window\n");
        QCoreApplication::exit(1);
        return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("frame\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

// The program as its main() starts it, over the data folder `dataHome`.
int runProgram(int argc, char **argv, const QString &dataHome)
{
    QApplication app(argc, argv);
    TestSupport::useDataHome(dataHome);
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    app.setProperty("VERSION_CODE", QStringLiteral("144"));
    app.setProperty("SHORT_APP_NAME", QStringLiteral("wt"));
    app.setProperty("LONG_APP_NAME", QStringLiteral("waiter"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const FirstScreen firstScreen(&engine);
    auto core = std::make_unique<QmlAppCore>(&app);
    QmlAppCore::setInstance(core.get());
    if (core->startFailed())
        return 1;
    engine.load(FirstScreen::windowUrl());
    reportFirstFrame(engine);
    const int status = app.exec();
    return status;
}

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(kBareWindow, QUrl(QStringLiteral("qrc:/bench/window.qml")));
    reportFirstFrame(engine);
    return app.exec();
}

// The best of the rounds, in milliseconds from starting the child to its "frame"; negative on a failure.
double measure(const QString &self, const QString &mode)
{
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir home;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(self, {mode, home.path()});
        bool seen = false;
        while (!seen && child.waitForReadyRead(120000))
            seen = child.readAll().contains("frame");
        const double elapsed = timer.nsecsElapsed() / 1e6;
        child.waitForFinished(120000);
        if (!seen) {
            std::fprintf(stderr, "%s: no first frame\n", qPrintable(mode));
            return -1;
        }
        best = std::min(best, elapsed);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--program") == 0) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return runProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--bare") == 0) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return runBare(argc, argv);
    }

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    // One start of each first, so that the files are in the system's cache for both.
    if (measure(self, QStringLiteral("--bare")) < 0 || measure(self, QStringLiteral("--program")) < 0)
        return 1;
    const double bare = measure(self, QStringLiteral("--bare"));
    const double program = measure(self, QStringLiteral("--program"));
    if (bare < 0 || program < 0)
        return 1;
    std::printf("process start to first frame: program %.1f ms, bare window %.1f ms, ratio %.2f\n", program, bare,
                program / bare);
    std::fflush(stdout);
    printRatio(QStringLiteral("start to first frame / bare window"), program / bare, QStringLiteral("<= 2"));
    return 0;
}
