#pragma once

#include "bindingsetter.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// A marking code that must be scanned before the item is sold; the dialog accepts when the user
// chooses to skip the scan. Without a text of its own it shows the scanning prompt.
class RequiredScanDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabledSkipScan READ enabledSkipScan WRITE setEnabledSkipScan NOTIFY enabledSkipScanChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText WRITE setErrorText NOTIFY errorTextChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
public:
    explicit RequiredScanDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

    bool enabledSkipScan() const { return m_enabledSkipScan; }
    void setEnabledSkipScan(bool enabledSkipScan)
    {
        postPropertyWrite(this, &RequiredScanDialogBinding::m_enabledSkipScan, enabledSkipScan,
                          &RequiredScanDialogBinding::enabledSkipScanChanged);
    }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &errorText)
    {
        postPropertyWrite(this, &RequiredScanDialogBinding::m_errorText, errorText,
                          &RequiredScanDialogBinding::errorTextChanged);
    }
    QString text() const { return m_text.isEmpty() ? tr("Отсканируйте DataMatrix, размещенный на упаковке") : m_text; }
    void setText(const QString &text)
    {
        postPropertyWrite(this, &RequiredScanDialogBinding::m_text, text, &RequiredScanDialogBinding::textChanged);
    }

    Q_INVOKABLE void resetText() { setText(QString()); }

signals:
    void enabledSkipScanChanged();
    void errorTextChanged();
    void textChanged();

private:
    bool m_enabledSkipScan = false;
    QString m_errorText;
    QString m_text;
};
