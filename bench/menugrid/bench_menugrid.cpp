// The menu page's two long lists as the waiter sees them: the dish grid over 5,000 positions of a
// point database and the order's bill over 300 lines, each with its first frame and a scroll to the
// end, beside a grid or list of bare rectangles over the same model, in the same run, so that the
// ratio does not depend on the machine.
#include "logic/logicservice.h"
#include "logic/receiptitemrow.h"
#include "pages/menu/models/menuviewmodel.h"
#include "pages/menu/models/receiptitemviewmodel.h"
#include "services/env/appenv.h"

#include "benchfigures.h"
#include "benchpointdb.h"
#include "benchview.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kMenuSize = 5000;
constexpr int kCategories = 50;
constexpr int kBillLines = 300;
constexpr int kRounds = 3;

// The grid as the menu page holds it: at its full height inside the page's scroller, which it is
// given so as to make only the tiles in sight.
const char *const kMenuGrid = R"(
import QtQuick
import vl4App
Flickable {
    id: flick
    property var rows
    function toEnd() { contentY = Math.max(0, contentHeight - height) }
    readonly property int viewCount: grid.count
    x: 0; y: 120; width: 375; height: 692
    clip: true
    contentHeight: grid.height
    MenuView {
        id: grid
        columnCount: 3
        nameLineCount: 1
        currency: "Р"
        model: rows
        scroller: flick
    }
})";

const char *const kBareGrid = R"(
import QtQuick
GridView {
    property var rows
    function toEnd() { positionViewAtEnd() }
    readonly property int viewCount: count
    x: 0; y: 120; width: 375; height: 692
    clip: true
    cellWidth: 125; cellHeight: 124
    model: rows
    delegate: Rectangle {
        required property string name
        required property int price
        width: 122; height: 121; radius: 8
        color: "#252525"
        Text { x: 8; y: 70; color: "#FFFFFF"; text: name }
        Text { x: 8; y: 96; color: "#FFFFFF"; text: price / 100 }
    }
})";

const char *const kBill = R"(
import QtQuick
import vl4App
OrderItemDialog {
    property var rows
    function toEnd() { receiptItemsView.positionViewAtEnd() }
    readonly property int viewCount: receiptItemsView.count
    width: 375; height: 812
    currency: "Р"
    headerTitle: "Заказ №1"
    receiptItemModel: rows
})";

const char *const kBareBill = R"(
import QtQuick
ListView {
    property var rows
    function toEnd() { positionViewAtEnd() }
    readonly property int viewCount: count
    x: 8; y: 120; width: 359; height: 600
    clip: true
    spacing: 2
    model: rows
    delegate: Rectangle {
        required property string name
        required property int total
        width: ListView.view.width; height: 72; radius: 12
        color: "#252525"
        Text { x: 16; y: 16; color: "#FFFFFF"; text: name }
        Text { x: 16; y: 44; color: "#FFFFFF"; text: total / 100 }
    }
})";

// The best of `rounds`: creating the screen and drawing its first frame, then moving to the last
// row and drawing again. False on an error.
bool measure(QQmlEngine &engine, QQuickWindow &window, QObject *rows, const char *source, int rounds, ViewTimes &times)
{
    return measureView(engine, window, source, QUrl(QStringLiteral("qrc:/bench/menugrid.qml")),
                       {{QStringLiteral("rows"), QVariant::fromValue(rows)}}, rounds,
                       [rows](QQuickItem *item) -> std::function<void()> {
                           // A view that lost its model would draw nothing, fast.
                           const int expected = qobject_cast<QAbstractItemModel *>(rows)->rowCount();
                           if (item->property("viewCount").toInt() != expected) {
                               std::fprintf(stderr, "the view shows %d rows of %d\n",
                                            item->property("viewCount").toInt(), expected);
                               return {};
                           }
                           return [item] { QMetaObject::invokeMethod(item, "toEnd"); };
                       },
                       times);
}

bool compare(const char *what, QQmlEngine &engine, QQuickWindow &window, QObject *rows, const char *screen,
             const char *bare, const QString &firstFrameGoal = {})
{
    ViewTimes warm;
    if (!measure(engine, window, rows, bare, 1, warm) || !measure(engine, window, rows, screen, 1, warm))
        return false;
    ViewTimes bareTimes;
    ViewTimes screenTimes;
    if (!measure(engine, window, rows, bare, kRounds, bareTimes)
        || !measure(engine, window, rows, screen, kRounds, screenTimes))
        return false;
    std::printf("%-26s first frame %9.1f ms (bare %7.1f ms, ratio %6.2f)   to the end %8.1f ms (bare %6.1f ms, "
                "ratio %6.2f)\n",
                what, screenTimes.firstFrame, bareTimes.firstFrame, screenTimes.firstFrame / bareTimes.firstFrame,
                screenTimes.toEnd, bareTimes.toEnd, screenTimes.toEnd / bareTimes.toEnd);
    std::fflush(stdout);
    if (!firstFrameGoal.isEmpty())
        printRatio(QStringLiteral("%1: first frame / bare").arg(QString::fromUtf8(what)),
                   screenTimes.firstFrame / bareTimes.firstFrame, firstFrameGoal);
    return true;
}

QList<ReceiptItemRow> billLines(int count)
{
    QList<ReceiptItemRow> lines;
    for (int i = 1; i <= count; ++i) {
        ReceiptItemRow line;
        line.id = i;
        line.uuid = QStringLiteral("item-%1").arg(i);
        line.order_uuid = QStringLiteral("order-1");
        line.receipt_uuid = QStringLiteral("receipt-1");
        line.menu_id = i;
        line.menu_price = 10000 + i;
        line.price = 10000 + i;
        line.quantity = i % 4 + 1;
        line.total_price = line.price * int(line.quantity);
        line.name = (i % 10 ? QStringLiteral("Позиция ") : QStringLiteral("Борщ ")) + QString::number(i);
        line.measurement = QStringLiteral("шт");
        line.comment = i % 6 ? QString() : QStringLiteral("Без лука");
        line.in_work = i % 3 == 0;
        line.status = line.in_work ? QStringLiteral("cooking") : QStringLiteral("new");
        line.count_ready_items = i % 5 == 0 ? 1 : 0;
        line.created_at = 1700000000000 + i;
        line.uuids_array = QJsonArray{line.uuid};
        lines.append(line);
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    BenchPointDb db;
    if (!db.addMenu(kMenuSize, kCategories, BenchPointDb::SoupEveryTenth))
        return 1;

    AppEnv env;
    LogicService logic(&env);
    MenuViewModel menu(&env, &logic);
    menu.setActive(true);
    QFuture<void> loaded = menu.update();
    if (!QTest::qWaitFor([&loaded] { return loaded.isFinished(); }, 600000)) {
        std::fprintf(stderr, "the menu did not load\n");
        return 1;
    }
    FilterMenuViewModel menuFilter;
    menuFilter.setSourceModel(&menu);
    // Every category at once, as a search shows it.
    menuFilter.filterByCategoryId(-1);
    if (menuFilter.rowCount() != kMenuSize) {
        std::fprintf(stderr, "menu rows %d, expected %d\n", menuFilter.rowCount(), kMenuSize);
        return 1;
    }

    ReceiptItemViewModel bill(&env, &logic);
    bill.setRows(billLines(kBillLines));
    if (bill.rowCount() != kBillLines) {
        std::fprintf(stderr, "bill rows %d, expected %d\n", bill.rowCount(), kBillLines);
        return 1;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(375, 812);
    window.show();

    if (!compare("menu grid, 5000 positions", engine, window, &menuFilter, kMenuGrid, kBareGrid, QStringLiteral("<= 5"))
        || !compare("bill, 300 lines", engine, window, &bill, kBill, kBareBill))
        return 1;
    return 0;
}
