#pragma once

#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>

// A selection list; answers with the chosen entry's id.
class ComboBoxDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ComboBoxDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

signals:
    void acceptClicked(QString uuid);
};
