#pragma once

#include <QAbstractListModel>

class AppEnv;

// The open orders of the shift for the order list. Its rows come with the order list page;
// until then it holds none.
class OrderViewModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit OrderViewModel(AppEnv *env, QObject *parent = nullptr) : QAbstractListModel(parent), m_env(env) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        Q_UNUSED(parent)
        return 0;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        Q_UNUSED(index)
        Q_UNUSED(role)
        return {};
    }

private:
    AppEnv *m_env;
};
