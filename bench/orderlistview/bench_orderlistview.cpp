// The order list as the waiter sees it: 2,000 orders in the order widget (status chips and order
// cards), its first frame and a scroll to the last card, beside a list of bare rectangles over the
// same rows, in the same run, so the ratio does not depend on the machine.
#include "benchview.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kOrders = 2000;
constexpr int kRounds = 5;

const char *const kRows = R"(
import QtQuick
ListModel {
    function fill(count) {
        for (let i = count; i > 0; --i)
            append({ orderUuid: "order-" + i, orderNumber: String(i), openDate: new Date(1700000000000 + i * 60000),
                     statusName: i % 3 ? "new" : "cooking", statusTitle: i % 3 ? "Новый" : "Готовится",
                     statusColor: i % 3 ? "#64CC64" : "#F36E0E", tableName: "Стол " + (i % 40 + 1),
                     hallName: "Основной зал", clientFirstname: i % 5 ? "" : "Мария",
                     clientLastname: i % 5 ? "" : "Сидорова", clientPatronymic: "", clientPhone: "",
                     comment: "", countReadyItems: i % 4, totalReceiptCount: 3, isPaid: i % 7 === 0,
                     totalAmount: 150000 + i, totalAmountIsPaid: i % 7 === 0 ? 150000 + i : 0,
                     totalAmountReturn: 0 })
    }
})";

const char *const kWidget = R"(
import QtQuick
import vl4App
OrderWidget {
    property var rows
    x: 8; y: 64; width: 359; height: 692
    currency: "Р"
    orderModel: rows
})";

const char *const kBare = R"(
import QtQuick
Column {
    property var rows
    x: 8; y: 64; width: 359; height: 692
    clip: true
    spacing: 12
    Item { width: parent.width; height: 40 }
    ListView {
        objectName: "orderpage.orders_view"
        width: parent.width; height: parent.height
        spacing: 8; bottomMargin: 52; clip: true
        model: rows
        delegate: Rectangle {
            required property string orderNumber
            required property string tableName
            width: ListView.view.width; height: 164; radius: 12
            color: "#252525"
            Text { x: 16; y: 16; color: "#FFFFFF"; text: "#" + orderNumber }
            Text { x: 16; y: 64; color: "#FFFFFF"; text: tableName }
        }
    }
})";

// The best of several rounds: creating the list and drawing its first frame, then moving to the
// last row and drawing again. False on an error.
bool measure(QQmlEngine &engine, QQuickWindow &window, QObject *rows, const char *source, ViewTimes &times)
{
    return measureView(engine, window, source, QUrl(QStringLiteral("qrc:/bench/orderlist.qml")),
                       {{QStringLiteral("rows"), QVariant::fromValue(rows)}}, kRounds,
                       [](QQuickItem *item) -> std::function<void()> {
                           auto *list = item->findChild<QQuickItem *>(QStringLiteral("orderpage.orders_view"));
                           if (!list)
                               return {};
                           return [list] { QMetaObject::invokeMethod(list, "positionViewAtEnd"); };
                       },
                       times);
}

} // namespace

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    QQuickWindow window;
    window.resize(375, 812);
    window.show();

    QQmlComponent rowsComponent(&engine);
    rowsComponent.setData(kRows, QUrl(QStringLiteral("qrc:/bench/rows.qml")));
    std::unique_ptr<QObject> rows(rowsComponent.create());
    if (!rows) {
        std::fprintf(stderr, "%s\n", qPrintable(rowsComponent.errorString()));
        return 1;
    }
    QMetaObject::invokeMethod(rows.get(), "fill", Q_ARG(QVariant, kOrders));

    // Warm up both, so that type loading and compilation are not counted.
    ViewTimes warm;
    if (!measure(engine, window, rows.get(), kBare, warm) || !measure(engine, window, rows.get(), kWidget, warm))
        return 1;

    ViewTimes bare;
    ViewTimes cards;
    if (!measure(engine, window, rows.get(), kBare, bare) || !measure(engine, window, rows.get(), kWidget, cards))
        return 1;
    std::printf("%d orders, bare rectangles: first frame %.1f ms, to the end %.1f ms\n", kOrders, bare.firstFrame,
                bare.toEnd);
    std::printf("%d orders, order widget:    first frame %.1f ms, to the end %.1f ms\n", kOrders, cards.firstFrame,
                cards.toEnd);
    std::printf("order widget / bare: first frame %.2f, to the end %.2f\n", cards.firstFrame / bare.firstFrame,
                cards.toEnd / bare.toEnd);
    return 0;
}
