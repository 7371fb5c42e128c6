#pragma once

#include "viewmodelbase.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QThread>

#include <algorithm>

// A view model holding its rows. A fresh list replaces the rows by key when every row has a distinct
// key, as the smallest run of removals, one layout change for moved rows, one insertion per run of
// new rows and one change range, so that list views keep their delegates and scroll position; otherwise by position.
// Neither way resets the model.
template<typename Row>
class AbstractViewModelV2 : public ViewModelBase
{
public:
    using ViewModelBase::ViewModelBase;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        Q_UNUSED(parent);
        return int(m_rows.size());
    }

    // The identity of a row for the keyed replacement; a null key means the row has none.
    virtual QString rowKey(const Row &row) const
    {
        Q_UNUSED(row);
        return {};
    }

    // Replaces the rows; from another thread the call is posted to the model's thread, in call order.
    void setRows(QList<Row> rows)
    {
        if (QThread::currentThread() != thread()) {
            QMetaObject::invokeMethod(
                this, [this, rows = std::move(rows)]() mutable { setRows(std::move(rows)); }, Qt::QueuedConnection);
            return;
        }
        if (canReplaceByKey(rows))
            replaceByKey(std::move(rows));
        else
            replaceByPosition(std::move(rows));
    }

    const QList<Row> &rows() const { return m_rows; }

protected:
    // Hands rows built on a pool thread to the model while it lives; with the model gone they are dropped.
    static void deliverRows(const std::shared_ptr<Receiver> &receiver, QList<Row> rows)
    {
        receiver->withModel([&](ViewModelBase *model) {
            static_cast<AbstractViewModelV2 *>(model)->setRows(std::move(rows));
        });
    }

    QList<Row> m_rows;

private:
    bool keysDistinct(const QList<Row> &rows) const
    {
        QSet<QString> seen;
        for (const Row &row : rows) {
            const QString key = rowKey(row);
            if (key.isEmpty() || seen.contains(key))
                return false;
            seen.insert(key);
        }
        return true;
    }

    bool canReplaceByKey(const QList<Row> &rows) const
    {
        return (!rows.isEmpty() || !m_rows.isEmpty()) && keysDistinct(rows) && keysDistinct(m_rows);
    }

    // Rows past the shorter list are removed or inserted at the end first, so that the rows before
    // them read the same during the notification; the rows in both are then changed in one range.
    void replaceByPosition(QList<Row> rows)
    {
        const int before = int(m_rows.size());
        const int after = int(rows.size());
        if (after < before) {
            beginRemoveRows(QModelIndex(), after, before - 1);
            m_rows.resize(after);
            endRemoveRows();
        } else if (before < after) {
            beginInsertRows(QModelIndex(), before, after - 1);
            m_rows.append(rows.mid(before));
            endInsertRows();
        }
        m_rows = std::move(rows);
        const int kept = std::min(before, after);
        if (kept > 0)
            emit dataChanged(index(0, 0), index(kept - 1, 0), {});
    }

    void replaceByKey(QList<Row> rows)
    {
        QHash<QString, int> newPosition;
        for (int j = 0; j < rows.size(); ++j)
            newPosition.insert(rowKey(rows.at(j)), j);

        removeRowsNotIn(newPosition);
        moveRowsInto(newPosition);
        // The kept rows now stand in the new list's order; each run of new rows between them goes
        // in at once (a first load of thousands is one insertion, not thousands).
        for (int j = 0; j < rows.size();) {
            if (j < m_rows.size() && rowKey(m_rows.at(j)) == rowKey(rows.at(j))) {
                ++j;
                continue;
            }
            const QString nextKept = j < m_rows.size() ? rowKey(m_rows.at(j)) : QString();
            int end = j + 1;
            while (end < rows.size() && (nextKept.isNull() || rowKey(rows.at(end)) != nextKept))
                ++end;
            beginInsertRows(QModelIndex(), j, end - 1);
            m_rows = m_rows.mid(0, j) + rows.mid(j, end - j) + m_rows.mid(j);
            endInsertRows();
            j = end;
        }
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {});
    }

    // Removes, from the bottom up, each run of neighbouring rows that the new list no longer has.
    void removeRowsNotIn(const QHash<QString, int> &newPosition)
    {
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            if (newPosition.contains(rowKey(m_rows.at(i))))
                continue;
            const int last = i;
            while (i > 0 && !newPosition.contains(rowKey(m_rows.at(i - 1))))
                --i;
            beginRemoveRows(QModelIndex(), i, last);
            m_rows.remove(i, last - i + 1);
            endRemoveRows();
        }
    }

    // Puts the remaining rows in the order of the new list in one layout change; persistent indexes
    // follow their rows.
    void moveRowsInto(const QHash<QString, int> &newPosition)
    {
        // Most reloads move no row: that is seen without copying the rows.
        bool inOrder = true;
        for (qsizetype i = 1; i < m_rows.size() && inOrder; ++i)
            inOrder = newPosition.value(rowKey(m_rows.at(i - 1))) < newPosition.value(rowKey(m_rows.at(i)));
        if (inOrder)
            return;
        QList<Row> sorted = m_rows;
        std::sort(sorted.begin(), sorted.end(), [&](const Row &a, const Row &b) {
            return newPosition.value(rowKey(a)) < newPosition.value(rowKey(b));
        });
        bool moved = false;
        QHash<QString, int> sortedPosition;
        for (int i = 0; i < sorted.size(); ++i) {
            const QString key = rowKey(sorted.at(i));
            sortedPosition.insert(key, i);
            moved = moved || key != rowKey(m_rows.at(i));
        }
        if (!moved)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &old : from)
            to.append(index(sortedPosition.value(rowKey(m_rows.at(old.row())), 0), old.column()));
        m_rows = std::move(sorted);
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};
