#pragma once

#include "bindingsetter.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The quantity to move to a new order when an order is divided; the dialog reports
// its value to the divide-order page.
class DivideQuantityDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString measurement READ measurement WRITE setMeasurement NOTIFY measurementChanged FINAL)
    Q_PROPERTY(QString footerText READ footerText WRITE setFooterText NOTIFY footerTextChanged FINAL)
    Q_PROPERTY(QString cash READ cash WRITE setCash NOTIFY cashChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText WRITE setErrorText NOTIFY errorTextChanged FINAL)
public:
    explicit DivideQuantityDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString &title) { postPropertyWrite(this, &DivideQuantityDialogBinding::m_title, title, &DivideQuantityDialogBinding::titleChanged); }
    QString measurement() const { return m_measurement; }
    void setMeasurement(const QString &measurement) { postPropertyWrite(this, &DivideQuantityDialogBinding::m_measurement, measurement, &DivideQuantityDialogBinding::measurementChanged); }
    QString footerText() const { return m_footerText; }
    void setFooterText(const QString &footerText) { postPropertyWrite(this, &DivideQuantityDialogBinding::m_footerText, footerText, &DivideQuantityDialogBinding::footerTextChanged); }
    QString cash() const { return m_cash; }
    void setCash(const QString &cash) { postPropertyWrite(this, &DivideQuantityDialogBinding::m_cash, cash, &DivideQuantityDialogBinding::cashChanged); }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &errorText) { postPropertyWrite(this, &DivideQuantityDialogBinding::m_errorText, errorText, &DivideQuantityDialogBinding::errorTextChanged); }

signals:
    void titleChanged();
    void measurementChanged();
    void footerTextChanged();
    void cashChanged();
    void errorTextChanged();

private:
    QString m_title;
    QString m_measurement;
    QString m_footerText;
    QString m_cash;
    QString m_errorText;
};
