// Creating 1,000 icon buttons without a shadow, against 1,000 plain items of the same shape (a
// rectangle with an image and a tap area) created in the same run: the button's schemes, badge
// loader, tint loaders and shadow installer are what the ratio prices.
#include "benchfigures.h"
#include "kitcreationbench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextStream>

#include <algorithm>

#include <cstdio>
#include <memory>

namespace {

const char *const buttonsQml = R"(
import QtQuick
import vl4UiKit
Item {
    property int count: 0
    Repeater {
        model: parent.count
        ImageButton { source: "qrc:/vl4uikit/icons/arrow-up-gray.svg"; size: "xs"; type: "attention" }
    }
})";

const char *const plainQml = R"(
import QtQuick
Item {
    property int count: 0
    Repeater {
        model: parent.count
        Rectangle {
            width: 32; height: 32; radius: 8; color: "#252525"
            Image { x: 6; y: 6; width: 20; height: 20; source: "qrc:/vl4uikit/icons/arrow-up-gray.svg" }
            MouseArea { anchors.fill: parent }
        }
    }
})";

// What one delegate is made of, counted in a list of one.
int objectsPerDelegate(QQmlEngine &engine, QQmlComponent &component)
{
    std::unique_ptr<QObject> root(component.create());
    if (!root)
        return 0;
    root->setProperty("count", 1);
    const int objects = objectsPerDelegate(root.get());
    root.reset();
    engine.collectGarbage();
    return objects;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds to create `count` delegates in a fresh instance of the component.
double createMs(QQmlEngine &engine, QQmlComponent &component, int count)
{
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    root->setProperty("count", count);
    const double ms = timer.nsecsElapsed() / 1e6;
    root.reset();
    engine.collectGarbage();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent buttons(&engine);
    buttons.setData(buttonsQml, QUrl::fromLocalFile(QStringLiteral("/bench/buttons.qml")));
    QQmlComponent plain(&engine);
    plain.setData(plainQml, QUrl::fromLocalFile(QStringLiteral("/bench/plain.qml")));
    if (!buttons.isReady() || !plain.isReady()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(buttons.errorString()), qPrintable(plain.errorString()));
        return 1;
    }
    const int count = 1000;
    createMs(engine, buttons, 50); // warm-up: types compiled, images cached
    createMs(engine, plain, 50);
    QList<double> buttonRuns;
    QList<double> plainRuns;
    for (int run = 0; run < 7; ++run) {
        buttonRuns << createMs(engine, buttons, count);
        plainRuns << createMs(engine, plain, count);
    }
    const double buttonMs = median(buttonRuns);
    const double plainMs = median(plainRuns);
    QTextStream out(stdout);
    out << "1000 ImageButton (no shadow): " << QString::number(buttonMs, 'f', 1) << " ms, median of 7\n"
        << "1000 plain rectangles with image and tap area: " << QString::number(plainMs, 'f', 1) << " ms\n"
        << "ratio: " << QString::number(buttonMs / plainMs, 'f', 2) << "\n"
        << "objects per delegate: plain " << objectsPerDelegate(engine, plain) << ", ImageButton "
        << objectsPerDelegate(engine, buttons) << "\n";
    out.flush();
    printRatio(QStringLiteral("ImageButton, 1000 created / plain items"), buttonMs / plainMs, QStringLiteral("<= 4"));
    return 0;
}
