// From a tap on a dish of the order editor to the bill holding it and drawn: the program's own core
// on the demonstration point, its own menu page in a window, the tap sent through the window's event
// queue; beside the bare add-item flow dispatched through the same core for the same dish, in the
// same run. Each tap waits for the one before, as a waiter looks before tapping again.
// Run: QT_QPA_PLATFORM=offscreen build/bench/taptobill/bench_taptobill
#include "benchappcore.h"
#include "benchfigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kTaps = 40;
constexpr int kBurgerPrice = 35000;

const char *const kScreen = R"(
import QtQuick
import QtQuick.Controls
import vl4App
Window {
    width: 375; height: 812
    visible: true
    Component { id: page; MenuPage {} }
    StackView { id: stack; anchors.fill: parent }
    Component.onCompleted: stack.push(page, StackView.Immediate)
})";

// The shown tile or category of the menu with that name, found among the items on screen.
QQuickItem *shownTile(QQuickItem *root, const QString &name)
{
    if (!root->isVisible())
        return nullptr;
    if (root->property("name").toString() == name && root->width() > 0 && root->property("uuidsArray").isNull())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = shownTile(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *shownTile(QQuickWindow &window, const QString &name)
{
    return shownTile(window.contentItem(), name);
}

bool tap(QQuickWindow &window, QQuickItem *item)
{
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QTemporaryDir home;
    const std::unique_ptr<QmlAppCore> core = benchDemoCore(&app, home);
    if (!core)
        return 1;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(kScreen, QUrl(QStringLiteral("qrc:/bench/taptobill.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    MenuPage *page = core->menuPage();
    window->requestActivate();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    if (!benchWaitUntil([&] { return shownTile(*window, QStringLiteral("Основное меню")) != nullptr; })) {
        std::fprintf(stderr, "the menu does not show its category\n");
        return 1;
    }
    window->grabWindow();
    if (!tap(*window, shownTile(*window, QStringLiteral("Основное меню")))
        || !benchWaitUntil([&] { return shownTile(*window, QStringLiteral("Бургер")) != nullptr; })) {
        std::fprintf(stderr, "the menu does not show Бургер\n");
        return 1;
    }
    window->grabWindow();
    settle();

    // Taps and bare flows take turns, so that both meet an order of the same size; each starts once
    // the bill shows everything added before it.
    QList<double> taps;
    QList<double> flows;
    QElapsedTimer timer;
    int billed = page->totalAmount();
    for (int i = 0; i < kTaps; ++i) {
        billed += kBurgerPrice;
        QQuickItem *tile = shownTile(*window, QStringLiteral("Бургер"));
        timer.start();
        if (!tap(*window, tile) || !benchWaitUntil([&] { return page->totalAmount() == billed; })) {
            std::fprintf(stderr, "tap %d: the bill did not take Бургер\n", i);
            return 1;
        }
        window->grabWindow();
        taps.append(timer.nsecsElapsed() / 1e6);
        settle();

        billed += kBurgerPrice;
        timer.start();
        if (!benchDispatched(*core, QStringLiteral("create_receipt_item"), {{"id", 1}, {"qty", 1}}))
            return 1;
        flows.append(timer.nsecsElapsed() / 1e6);
        if (!benchWaitUntil([&] { return page->totalAmount() == billed; })) {
            std::fprintf(stderr, "flow %d: the bill did not take Бургер\n", i);
            return 1;
        }
        settle();
    }

    const double tapMedian = percentile(taps, 0.5), flowMedian = percentile(flows, 0.5);
    std::printf("tap to bill (%d taps): p50 %.2f ms, p99 %.2f ms\n", kTaps, tapMedian, percentile(taps, 0.99));
    std::printf("bare add-item flow: p50 %.2f ms, p99 %.2f ms\n", flowMedian, percentile(flows, 0.99));
    std::printf("ratio p50 %.2f\n", tapMedian / flowMedian);
    engine.clearComponentCache();
    return 0;
}
