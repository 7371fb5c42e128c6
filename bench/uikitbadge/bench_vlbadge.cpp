// Creating the status badges of a long list: 1,000 VLBadge delegates against 1,000 plain
// rectangles with a label, in the same run, so the ratio does not depend on the machine.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDelegates = 1000;
constexpr int kRounds = 5;

const char *const kBadges = R"(
import QtQuick
import vl4UiKit
Column {
    Repeater {
        model: 1000
        delegate: VLBadge { required property int index; size: "m"; type: index % 2 ? "info" : "secondary"; text: "Готово " + index }
    }
})";

const char *const kPlain = R"(
import QtQuick
Column {
    Repeater {
        model: 1000
        delegate: Rectangle {
            required property int index
            height: 24; width: label.width + 24; radius: 12
            color: index % 2 ? "#404040" : "#64CC64"
            Text { id: label; anchors.centerIn: parent; color: "#FFFFFF"; font.pixelSize: 12; text: "Готово " + index }
        }
    }
})";

// The best of several rounds of creating the whole list, in milliseconds.
double bestCreationMs(QQmlEngine &engine, const char *source)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/list.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QObject> list(component.create());
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!list) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        best = std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // Warm up both, so that type loading and compilation are not counted.
    bestCreationMs(engine, kPlain);
    bestCreationMs(engine, kBadges);

    const double plain = bestCreationMs(engine, kPlain);
    const double badges = bestCreationMs(engine, kBadges);
    std::printf("create %d plain delegates: %.1f ms\n", kDelegates, plain);
    std::printf("create %d VLBadge delegates: %.1f ms\n", kDelegates, badges);
    std::printf("VLBadge / plain: %.2f\n", badges / plain);
    return 0;
}
