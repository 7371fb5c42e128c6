/*
 * Builds two QML lists as text, one of plain items and one of kit controls, and times how long the
 * engine takes to create each. Both sources go through the same timing function twice, first as a
 * warm-up whose times are dropped, then for the figures printed. A QML error comes back as a
 * negative time and ends the run with 1. The objects of one delegate are counted on a further copy
 * of each list.
 */
#include "kitcreationbench.h"

#include "benchfigures.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRounds = 5;

// The QML of a Column of `count` delegates, the kit imported for a list of kit controls.
QByteArray listSource(int count, const char *delegate, bool kit)
{
    // The delegate text goes in unchanged, so it must be one complete QML object.
    return QByteArray("import QtQuick\n") + (kit ? "import vl4UiKit\n" : "") + "Column {\n    Repeater {\n        model: "
           + QByteArray::number(count) + "\n        delegate: " + delegate + "\n    }\n}\n";
}

// The best of several rounds of creating the whole list, in milliseconds; negative on an error.
double bestCreationMs(QQmlEngine &engine, const QByteArray &source)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/list.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    // Larger than any real time, so the first round always replaces it.
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Destroyed at the end of the round, after the time is read, so tearing the list down is
        // not counted.
        std::unique_ptr<QObject> list(component.create());
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!list) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return -1;
        }
        best = std::min(best, ms);
    }
    return best;
}

// The list made once, for counting what one delegate is made of.
int countedObjects(QQmlEngine &engine, const QByteArray &source)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/list.qml")));
    // If creation fails this is null, and the count comes out as 0.
    std::unique_ptr<QObject> list(component.create());
    return objectsPerDelegate(list.get());
}

} // namespace

int objectsPerDelegate(QObject *list)
{
    const auto *root = qobject_cast<QQuickItem *>(list);
    if (!root)
        return 0;
    for (QQuickItem *item : root->childItems()) {
        // Compared by class name, as the Repeater's class is private to Qt Quick; it sits among
        // the Column's children beside its delegates.
        if (item->inherits("QQuickRepeater"))
            continue;
        // The search is recursive, so a delegate with three objects below it at any depth counts
        // as 4.
        return 1 + int(item->findChildren<QObject *>().size());
    }
    return 0;
}

int runKitCreationBench(int argc, char *argv[], const KitCreationBench &bench)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    const QByteArray plainSource = listSource(bench.count, bench.plainDelegate, false);
    const QByteArray kitSource = listSource(bench.count, bench.kitDelegate, true);
    // Warm up both, so that type loading and compilation are not counted.
    if (bestCreationMs(engine, plainSource) < 0 || bestCreationMs(engine, kitSource) < 0)
        return 1;

    const double plain = bestCreationMs(engine, plainSource);
    const double kit = bestCreationMs(engine, kitSource);
    if (plain < 0 || kit < 0)
        return 1;
    std::printf("create %d %s: %.1f ms\n", bench.count, bench.plainLabel, plain);
    std::printf("create %d %s: %.1f ms\n", bench.count, bench.kitLabel, kit);
    std::printf("%s / plain: %.2f\n", bench.kitName, kit / plain);
    // Counted after the timing, so these extra creations do not touch the figures.
    std::printf("objects per delegate: plain %d, %s %d\n", countedObjects(engine, plainSource), bench.kitName,
                countedObjects(engine, kitSource));
    printRatio(QStringLiteral("%1, %2 created / plain items").arg(QString::fromUtf8(bench.kitName)).arg(bench.count),
               kit / plain, QStringLiteral("<= 4"));
    return 0;
}
