#pragma once

#include <QAbstractListModel>

class AppEnv;
class LogicService;

// The items of the selected order for the menu page's bill. Its rows come with the menu page;
// until then it holds none.
class ReceiptItemViewModel : public QAbstractListModel
{
    Q_OBJECT
public:
    ReceiptItemViewModel(AppEnv *env, LogicService *logic, QObject *parent = nullptr)
        : QAbstractListModel(parent), m_env(env), m_logic(logic)
    {
    }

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
    LogicService *m_logic;
};
