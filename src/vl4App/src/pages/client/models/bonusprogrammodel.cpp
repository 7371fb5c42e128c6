#include "bonusprogrammodel.h"

#include "base/failurerecord.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

#include <optional>

namespace {

const QString selectPrograms = QStringLiteral(
    "SELECT d.id, d.name, d.is_default FROM discount d "
    "WHERE d.type IN ('client_simple','client_bonus') AND d.is_active AND d.deleted_at IS NULL "
    "ORDER BY d.id ASC");

} // namespace

BonusProgramModel::BonusProgramModel(QObject *parent) : ViewModelBase(Start::Active, parent) {}

BonusProgramModel::~BonusProgramModel() = default;

QList<BonusProgramModel::BonusProgram> BonusProgramModel::readRows(QSqlQuery &query)
{
    QList<BonusProgram> rows;
    int defaultAt = -1;
    while (query.next()) {
        const BonusProgram program{query.value(QStringLiteral("id")).toInt(),
                                   query.value(QStringLiteral("name")).toString()};
        // The last programme flagged default leads the list and is preselected for a new guest; a
        // second flagged one stays among the others rather than dropping out.
        if (query.value(QStringLiteral("is_default")).toBool())
            defaultAt = int(rows.size());
        rows.append(program);
    }
    std::optional<BonusProgram> preselected;
    if (defaultAt >= 0)
        preselected = rows.takeAt(defaultAt);
    rows.prepend(BonusProgram{0, tr("Без программы")});
    if (preselected)
        rows.prepend(*preselected);
    return rows;
}

void BonusProgramModel::filterByClient(QString uuid)
{
    Q_UNUSED(uuid);
    update();
}

QFuture<void> BonusProgramModel::templateUpdate()
{
    // The rows are read on the pool thread that ran the statement.
    const auto rows = std::make_shared<QList<BonusProgram>>();
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(selectPrograms, [rows](QSqlQuery query) { *rows = readRows(query); }), this,
              [this, rows]() {
                  beginResetModel();
                  m_rows = std::move(*rows);
                  endResetModel();
              }), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][BONUSPROGRAM] op=load status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("BonusProgramModel::templateUpdate"), __LINE__,
                     LogLevel::Warning);
            error.raise();
        });
}

int BonusProgramModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent);
    return int(m_rows.size());
}

QVariant BonusProgramModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const BonusProgram &row = m_rows.at(index.row());
    switch (role) {
    case IdRole: return row.id;
    case NameRole: return row.name;
    default: return {};
    }
}

QHash<int, QByteArray> BonusProgramModel::roleNames() const
{
    return {{IdRole, "idRole"}, {NameRole, "nameRole"}};
}
