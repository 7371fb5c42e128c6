/*
 * Reads the tables with their halls and occupancy through one asynchronous query and derives the
 * free and busy counts and the plan's extent from the result. The query's thread fills a shared
 * list, then applyRows() computes the totals, replaces the rows and signals. Two flags, one for
 * the page and one for the chooser, decide whether the model is active, and either one keeps it
 * awake. Without a general shift a load ends at once.
 */
#include "tableviewmodel.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QSqlQuery>

namespace {

// Tables sort by hall, then by the number their name starts with, then as "word number" names
// ("Веранда 2" before "Веранда 10"), then by name and uuid.
const QString selectTables = QStringLiteral(R"(
WITH busy_tables AS (
    SELECT DISTINCT table_uuid FROM "order"
    WHERE is_paid = 0 AND shift_uuid = ? AND deleted_at IS NULL
)
SELECT t.uuid, t.hall_uuid, t.name AS table_name, t.x, t.y, t.width, t.height, t.shape, t.max_guests,
       h.name AS hall_name,
       CASE WHEN b.table_uuid IS NULL THEN 0 ELSE 1 END AS is_busy
FROM "table" t
LEFT JOIN hall h ON h.uuid = t.hall_uuid
LEFT JOIN busy_tables b ON b.table_uuid = t.uuid
WHERE t.deleted_at IS NULL
ORDER BY h.id,
         CAST(t.name AS INTEGER),
         CASE WHEN instr(t.name, ' ') > 0 THEN substr(t.name, 1, instr(t.name, ' ') - 1) ELSE '' END,
         CASE WHEN instr(t.name, ' ') > 0 THEN CAST(substr(t.name, instr(t.name, ' ') + 1) AS INTEGER) ELSE t.name END,
         t.name,
         t.uuid
)");

// Keeps the statement's sort order. The DISTINCT in busy_tables matters here: a table with two
// unpaid orders would otherwise join twice and be appended as two rows.
QList<TableViewRow> readTables(QSqlQuery &query)
{
    QList<TableViewRow> rows;
    while (query.next()) {
        TableViewRow row;
        row.uuid = query.value(QStringLiteral("uuid")).toString();
        row.hallUuid = query.value(QStringLiteral("hall_uuid")).toString();
        row.name = query.value(QStringLiteral("table_name")).toString();
        row.x = query.value(QStringLiteral("x")).toDouble();
        row.y = query.value(QStringLiteral("y")).toDouble();
        row.width = query.value(QStringLiteral("width")).toDouble();
        row.height = query.value(QStringLiteral("height")).toDouble();
        row.shape = query.value(QStringLiteral("shape")).toString();
        row.maxGuests = query.value(QStringLiteral("max_guests")).toInt();
        row.busy = query.value(QStringLiteral("is_busy")).toBool();
        // The hall is left-joined, so a table without a matching hall gives NULL, which turns into
        // the empty string that TitleRole tests for.
        row.hallName = query.value(QStringLiteral("hall_name")).toString();
        rows.append(row);
    }
    return rows;
}

} // namespace

TableViewModel::TableViewModel(AppEnv *env) : AbstractViewModelV2<TableViewRow>(Start::Inactive), m_env(env)
{
    static const TableSet watched{QStringLiteral("order")};
    reloadOnTables(env, watched);
}

QFuture<void> TableViewModel::templateUpdate()
{
    // With no shift to bind, the load finishes without touching the rows and totals already held.
    const QString shiftUuid = m_env->generalShift.get().uuid();
    if (shiftUuid.isEmpty())
        return finishedVoidFuture();

    // The rows are read on the pool thread that ran the statement.
    const auto rows = std::make_shared<QList<TableViewRow>>();
    // Both steps capture the shared list, so it outlives this call; the reader fills it before the
    // second step moves it into the model.
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(selectTables, QVariantList{shiftUuid},
                                                  [rows](QSqlQuery query) { *rows = readTables(query); }),
                          this, [this, rows]() { applyRows(std::move(*rows)); }), [](const AppException &error) {
            writeLog(FailureRecord::plain(error), QStringLiteral(__FILE__),
                     QStringLiteral("TableViewModel::templateUpdate::onFailed"), __LINE__, LogLevel::Warning);
            // Raised again so that the returned future fails too, instead of ending as a success
            // after the log entry.
            error.raise();
        });
}

void TableViewModel::applyRows(QList<TableViewRow> rows)
{
    // The members still hold the previous load's totals, so they restart from zero; an empty list
    // leaves all four at 0.
    m_busyTablesCount = 0;
    m_freeTablesCount = 0;
    m_maxWidth = 0;
    m_maxHeight = 0;
    for (const TableViewRow &row : rows) {
        ++(row.busy ? m_busyTablesCount : m_freeTablesCount);
        const double right = row.x + row.width;
        // The extent is the farthest edge with its fraction dropped: x 40.5 and width 60 give
        // 100.5, stored as 100.
        if (right > m_maxWidth)
            m_maxWidth = int(right);
        const double bottom = row.y + row.height;
        if (bottom > m_maxHeight)
            m_maxHeight = int(bottom);
    }
    setRows(std::move(rows));
    emit propertyChanged();
}

void TableViewModel::setShownOnPage(bool shown)
{
    m_shownOnPage = shown;
    // Leaving the page while the chooser is open gives false || true, so the model stays active.
    setActive(m_shownOnPage || m_chooserOpen);
}

void TableViewModel::setChooserOpen(bool open)
{
    m_chooserOpen = open;
    if (!open) {
        setActive(m_shownOnPage);
        return;
    }
    // A reload owed while the model slept runs as it wakes; otherwise one is asked for here.
    const bool owed = !isActive() && isDirty();
    // The owed flag has to be taken before this call, because waking the model is what runs the
    // owed reload.
    setActive(true);
    if (!owed)
        update();
}

void TableViewModel::filterByHallId(int hallId)
{
    if (hallId == m_hallId)
        return;
    m_hallId = hallId;
    update();
}

QVariant TableViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const TableViewRow &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.uuid;
    case IdHallRole:
        return row.hallUuid;
    case NameRole:
        return row.name;
    case XRole:
        return row.x;
    case YRole:
        return row.y;
    case WidthRole:
        return row.width;
    case HeightRole:
        return row.height;
    case ShapeRole:
        return row.shape;
    case MaxGuestRole:
        return row.maxGuests;
    case HallNameRole:
        return row.hallName;
    case StatusRole:
        return row.busy;
    case TitleRole:
        // The two-argument arg() fills both places in one pass, so a "%2" inside a table name
        // stays plain text. Name "5" in hall "Terrace" reads "5 — Terrace".
        return row.hallName.isEmpty() ? row.name : QStringLiteral("%1 — %2").arg(row.name, row.hallName);
    default:
        return {};
    }
}

QHash<int, QByteArray> TableViewModel::roleNames() const
{
    return {
        {IdRole, "idRole"},         {IdHallRole, "idHallRole"},     {NameRole, "nameRole"},
        {XRole, "xRole"},           {YRole, "yRole"},               {WidthRole, "widthRole"},
        {HeightRole, "heightRole"}, {ShapeRole, "shapeRole"},       {MaxGuestRole, "maxGuestRole"},
        {HallNameRole, "hallNameRole"}, {StatusRole, "statusRole"}, {TitleRole, "titleRole"},
    };
}
