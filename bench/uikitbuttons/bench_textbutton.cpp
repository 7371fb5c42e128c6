// Creating the buttons of a long list: 1,000 TextButtons without icons against 1,000 plain
// rectangles with a label, in the same run, so the ratio does not depend on the machine.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kButtons = 1000;
constexpr int kRounds = 5;

const char *const kTextButtons = R"(
import QtQuick
import vl4UiKit
Column {
    Repeater {
        model: 1000
        delegate: TextButton { required property int index; size: "s"; type: index % 2 ? "stroke" : "primary"; text: "Стол " + index }
    }
})";

const char *const kPlain = R"(
import QtQuick
Column {
    Repeater {
        model: 1000
        delegate: Rectangle {
            required property int index
            height: 40; width: label.width + 32; radius: 12
            color: index % 2 ? "transparent" : "#009CF3"
            Text { id: label; anchors.centerIn: parent; color: "#FFFFFF"; font.pixelSize: 14; font.bold: true; text: "Стол " + index }
            MouseArea { anchors.fill: parent }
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
    bestCreationMs(engine, kTextButtons);

    const double plain = bestCreationMs(engine, kPlain);
    const double buttons = bestCreationMs(engine, kTextButtons);
    std::printf("create %d plain buttons: %.1f ms\n", kButtons, plain);
    std::printf("create %d TextButtons without icons: %.1f ms\n", kButtons, buttons);
    std::printf("TextButton / plain: %.2f\n", buttons / plain);
    return 0;
}
