#pragma once

#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>

// The choice of a reason from a list.
class CauseDialogBinding : public IDialogBinding
{
    Q_OBJECT
public:
    explicit CauseDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

signals:
    void causeClicked(QString reasonUuid);
};
