// The kit's database table view over 10,000 rows of a point database table: its first frame and a
// scroll to the last row, beside a table of bare rectangles over the same model, in the same run,
// so that the ratio does not depend on the machine.
#include "benchpointdb.h"
#include "benchview.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSqlQueryModel>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// The kit is linked in statically, and this reference keeps the linker from dropping its plugin;
// without it the import of vl4UiKit in kTable would fail.
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 3;

// Both sources must offer the same things to measure(): a tableRows property set from outside, a
// toEnd function, and somewhere inside an item named dbtable.grid. Here that item has to come from
// the kit's own view.
const char *const kTable = R"(
import QtQuick
import vl4UiKit
DBTableDataView {
    property var tableRows
    function toEnd(view) { view.positionViewAtRow(view.rows - 1, TableView.Contain) }
    width: 375; height: 812
    tableColumns: ["id", "uuid", "name", "price", "category_id", "updated_at"]
    tableData: tableRows
})";

const char *const kBare = R"(
import QtQuick
Item {
    property var tableRows
    function toEnd(view) { view.positionViewAtRow(view.rows - 1, TableView.Contain) }
    width: 375; height: 812
    TableView {
        objectName: "dbtable.grid"
        y: 50; width: parent.width; height: parent.height
        clip: true
        model: tableRows
        delegate: Rectangle {
            required property var display
            implicitWidth: 150; implicitHeight: 45
            border.color: "#3A3A3A"
            color: "transparent"
            Text { anchors.centerIn: parent; color: "#FFFFFF"; text: display === undefined ? "" : String(display) }
        }
    }
})";

// Shows one of the two sources over the shared model. The callback looks up the grid in the
// created item and returns the scroll as a function, so the search for the grid is not part of the
// scroll itself.
bool measure(QQmlEngine &engine, QQuickWindow &window, QObject *rows, const char *source, int rounds, ViewTimes &times)
{
    return measureView(engine, window, source, QUrl(QStringLiteral("qrc:/bench/dbtable.qml")),
                       {{QStringLiteral("tableRows"), QVariant::fromValue(rows)}}, rounds,
                       [](QQuickItem *item) -> std::function<void()> {
                           auto *grid = item->findChild<QQuickItem *>(QStringLiteral("dbtable.grid"));
                           // Without a grid there is nothing to scroll, and an empty function is
                           // handed back instead.
                           if (!grid)
                               return {};
                           return [item, grid] {
                               // An untyped argument of a QML function is a QVariant to the
                               // meta-object system, so the grid must be wrapped in one for the
                               // call to find toEnd.
                               QMetaObject::invokeMethod(item, "toEnd", Q_ARG(QVariant, QVariant::fromValue(grid)));
                           };
                       },
                       times);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the first window is set up, as the choice of renderer can't be changed
    // afterwards. The software renderer draws without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    BenchPointDb db;
    if (!db.addMenu(kRows, 50, BenchPointDb::UpdatedInTurn))
        return 1;
    QSqlQueryModel rows;
    rows.setQuery(QStringLiteral("SELECT id, uuid, name, price, category_id, updated_at FROM menu ORDER BY id"),
                  db.database());
    // The model takes rows from SQLite in batches. Fetching the rest here keeps SQL reads out of
    // the timed scroll and makes row 9,999 the one that toEnd goes to.
    while (rows.canFetchMore())
        rows.fetchMore();
    // A failed query ends here too, since it leaves the model without rows.
    if (rows.rowCount() != kRows) {
        std::fprintf(stderr, "rows %d, expected %d\n", rows.rowCount(), kRows);
        return 1;
    }

    QQmlEngine engine;
    // Lets the engine find the kit's module among the compiled-in resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(375, 812);
    window.show();

    ViewTimes warm;
    // One untimed round of each source, with its figures thrown away. Otherwise the first source
    // measured would bear one-time costs such as loading QML modules and fonts.
    if (!measure(engine, window, &rows, kBare, 1, warm) || !measure(engine, window, &rows, kTable, 1, warm))
        return 1;
    ViewTimes bare;
    ViewTimes table;
    if (!measure(engine, window, &rows, kBare, kRounds, bare) || !measure(engine, window, &rows, kTable, kRounds, table))
        return 1;
    std::printf("%d rows, table view: first frame %.1f ms (bare %.1f ms, ratio %.2f), to the end %.1f ms "
                "(bare %.1f ms, ratio %.2f)\n",
                kRows, table.firstFrame, bare.firstFrame, table.firstFrame / bare.firstFrame, table.toEnd, bare.toEnd,
                table.toEnd / bare.toEnd);
    return 0;
}
