#include "models/discountdialogmodel.h"

#include "models/discountmodel.h"

#include <QJsonDocument>

DiscountDialogModel::DiscountDialogModel(const QString &target, const QByteArray &descriptionRole, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_target(target)
    , m_descriptionRole(descriptionRole)
{
    connect(&m_timer, &MinuteTimer::timeout, this, &QSortFilterProxyModel::invalidate);
}

DiscountDialogModel::~DiscountDialogModel()
{
    m_timer.stop();
}

QHash<int, QByteArray> DiscountDialogModel::roleNames() const
{
    return {
        {DiscountModel::IdRole, "id"},
        {DiscountModel::TypeRole, "type"},
        {DiscountModel::NameRole, "name"},
        {DiscountModel::PercentRole, "percent"},
        {DiscountModel::SumRole, "sum"},
        {DiscountModel::DescriptionRole, m_descriptionRole},
        {DiscountModel::EntityRole, "entityRole"},
        {DiscountModel::EntityIoTypeRole, "entityIoTypeRole"},
        {DiscountModel::CalcTypeRole, "calcType"},
        {DiscountModel::ForEntityRole, "forEntityRole"},
        {DiscountModel::IsActiveRole, "isActiveRole"},
        {DiscountModel::IsDefaultRole, "isDefaultRole"},
        {DiscountModel::IsStepsRole, "isStepsRole"},
        {DiscountModel::CreatedAtRole, "createdAtRole"},
        {DiscountModel::UpdatedAtRole, "updatedAtRole"},
        {DiscountModel::DeletedAtRole, "deletedAtRole"},
    };
}

void DiscountDialogModel::startMinuteTimer()
{
    m_timer.start();
}

void DiscountDialogModel::stopMinuteTimer()
{
    m_timer.stop();
}

void DiscountDialogModel::setClock(const DiscountSchedule::Clock &clock)
{
    m_schedule = DiscountSchedule(clock);
    m_timer.setClock(clock);
}

bool DiscountDialogModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    const QString type = index.data(DiscountModel::TypeRole).toString();
    const QString target = index.data(DiscountModel::ForEntityRole).toString();
    const qint64 deletedAt = index.data(DiscountModel::DeletedAtRole).toLongLong();
    const bool active = index.data(DiscountModel::IsActiveRole).toBool();
    const QJsonObject schedule =
        QJsonDocument::fromJson(index.data(DiscountModel::ScheduleRole).toString().toLatin1()).object();
    return m_schedule.isAvailableNow(schedule) && type == QLatin1String("simple") && target == m_target
           && deletedAt == 0 && active;
}

DiscountReceiptViewModel::DiscountReceiptViewModel(QObject *parent)
    : DiscountDialogModel(QStringLiteral("receipt"), QByteArrayLiteral("descriptionRole"), parent)
{
}

DiscountReceiptItemViewModel::DiscountReceiptItemViewModel(QObject *parent)
    : DiscountDialogModel(QStringLiteral("receipt_item"), QByteArrayLiteral("description"), parent)
{
}
