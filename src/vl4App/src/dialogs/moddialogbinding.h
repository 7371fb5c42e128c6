#pragma once

#include "bindingsetter.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>

// The modifier dialog of an item, for a new item or an existing one.
class ModDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isCreateItem READ isCreateItem WRITE setIsCreateItem NOTIFY isCreateItemChanged FINAL)
public:
    explicit ModDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

    bool isCreateItem() const { return m_isCreateItem; }
    void setIsCreateItem(bool isCreateItem) { postPropertyWrite(this, &ModDialogBinding::m_isCreateItem, isCreateItem, &ModDialogBinding::isCreateItemChanged); }

signals:
    void isCreateItemChanged();

private:
    bool m_isCreateItem = true;
};
