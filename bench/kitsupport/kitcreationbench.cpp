#include "kitcreationbench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRounds = 5;

// The best of several rounds of creating the whole list, in milliseconds; negative on an error.
double bestCreationMs(QQmlEngine &engine, const char *source)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/list.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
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

} // namespace

int runKitCreationBench(int argc, char *argv[], const KitCreationBench &bench)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // Warm up both, so that type loading and compilation are not counted.
    if (bestCreationMs(engine, bench.plainSource) < 0 || bestCreationMs(engine, bench.kitSource) < 0)
        return 1;

    const double plain = bestCreationMs(engine, bench.plainSource);
    const double kit = bestCreationMs(engine, bench.kitSource);
    if (plain < 0 || kit < 0)
        return 1;
    std::printf("create %d %s: %.1f ms\n", bench.count, bench.plainLabel, plain);
    std::printf("create %d %s: %.1f ms\n", bench.count, bench.kitLabel, kit);
    std::printf("%s / plain: %.2f\n", bench.kitName, kit / plain);
    return 0;
}
