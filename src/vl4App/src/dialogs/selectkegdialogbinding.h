#pragma once

#include "idialogbinding.h"
#include <QVariantMap>

#include <QObject>
#include <QQmlEngine>

// The choice of a keg on a tap; the dialog opens through showRequested(keg) or
// showEmptyRequested(), not openRequested().
class SelectKegDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit SelectKegDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

signals:
    void addClicked(QString kegUuid, double quantity);
    void showRequested(QVariantMap keg);
    void showEmptyRequested();
};
