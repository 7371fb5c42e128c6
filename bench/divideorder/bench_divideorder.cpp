// A tap on the division screen of an order of 300 items in 100 rows: the choice changed, the rows
// built again and handed to the list by key, beside a bare pass of the same run that only builds
// the row texts. Prints the milliseconds and their ratio.

#include "pages/divideorder/divideorderviewmodel.h"
#include "pages/divideorder/divideselection.h"

#include "benchfigures.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>

namespace {

constexpr int rows = 100;
constexpr int unitsPerRow = 3;
constexpr int taps = 200;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<ReceiptItemRow> viewRows;
    QList<ReceiptItem> items;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1765872000, Qt::UTC);
    for (int row = 0; row < rows; ++row) {
        ReceiptItemRow viewRow;
        viewRow.name = QStringLiteral("Позиция %1").arg(row);
        for (int unit = 0; unit < unitsPerRow; ++unit) {
            ReceiptItem item;
            item.setUuid(QStringLiteral("i%1-%2").arg(row).arg(unit));
            item.setCreatedAt(start.addSecs(row * unitsPerRow + unit));
            item.setQuantity(1);
            item.setTotal(1000 + row);
            items << item;
            viewRow.uuids_array.append(item.uuid());
        }
        viewRows << viewRow;
    }
    DivideSelection selection = DivideSelection::build(viewRows, items, true);
    DivideOrderViewModel model;
    model.setRows(selection.rows());

    const double tapping = millis([&] {
        for (int tap = 0; tap < taps; ++tap) {
            const QString key = model.keyAt(tap % rows);
            if (selection.isSelected(key))
                selection.clear(key);
            else {
                selection.setPending(false, key, 1);
                selection.applyPendingRest();
            }
            model.setRows(selection.rows());
        }
    });
    qsizetype length = 0;
    const double bare = millis([&] {
        for (int tap = 0; tap < taps; ++tap)
            for (const ReceiptItemRow &row : std::as_const(viewRows))
                length += QStringLiteral("%1 %2").arg(row.name, formatQuantity(unitsPerRow)).size();
    });
    QTextStream(stdout) << QString::asprintf("%-28s model %9.3f ms   bare %9.3f ms   ratio %6.2f\n",
                                             "one tap, 300 items", tapping / taps, bare / taps,
                                             bare > 0 ? tapping / bare : 0.0);
    return length > 0 && model.rowCount() == rows ? 0 : 1;
}
