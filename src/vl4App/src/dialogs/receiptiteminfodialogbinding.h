#pragma once

#include "bindingsetter.h"

#include <QObject>
#include <QQmlEngine>

// Gates the item information dialog of the order editor.
class ReceiptItemInfoDialogBinding : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged FINAL)
public:
    explicit ReceiptItemInfoDialogBinding(QObject *parent = nullptr) : QObject(parent) {}

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { postPropertyWrite(this, &ReceiptItemInfoDialogBinding::m_enabled, enabled, &ReceiptItemInfoDialogBinding::enabledChanged); }

signals:
    void enabledChanged();

private:
    bool m_enabled = true;
};
