#pragma once

#include "bindingsetter.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The weighed-item dialog: the weight to start from and the amount chosen.
class BulkDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged FINAL)
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY weightChanged FINAL)
public:
    explicit BulkDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

    QString currency() const { return m_currency; }
    void setCurrency(const QString &currency) { postPropertyWrite(this, &BulkDialogBinding::m_currency, currency, &BulkDialogBinding::currencyChanged); }
    double weight() const { return m_weight; }
    void setWeight(double weight) { postPropertyWrite(this, &BulkDialogBinding::m_weight, weight, &BulkDialogBinding::weightChanged); }

signals:
    void currencyChanged();
    void weightChanged();
    void addClicked(double count);

private:
    QString m_currency;
    double m_weight = 1.0;
};
