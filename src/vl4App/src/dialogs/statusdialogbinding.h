#pragma once

#include "bindingsetter.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// A message with accept and cancel buttons; acceptType takes the status dialog's button
// styles ("secondary", "primary", "attention", "warning").
class StatusDialogBinding : public IDialogBinding
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged FINAL)
    Q_PROPERTY(QString acceptType READ acceptType WRITE setAcceptType NOTIFY acceptTypeChanged FINAL)
    Q_PROPERTY(QString acceptText READ acceptText WRITE setAcceptText NOTIFY acceptTextChanged FINAL)
    Q_PROPERTY(bool isError READ isError WRITE setIsError NOTIFY isErrorChanged FINAL)
    Q_PROPERTY(bool visibleCancel READ visibleCancel WRITE setVisibleCancel NOTIFY visibleCancelChanged FINAL)
    Q_PROPERTY(bool visibleAccept READ visibleAccept WRITE setVisibleAccept NOTIFY visibleAcceptChanged FINAL)
public:
    explicit StatusDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

    QString text() const { return m_text; }
    void setText(const QString &text) { postPropertyWrite(this, &StatusDialogBinding::m_text, text, &StatusDialogBinding::textChanged); }
    QString body() const { return m_body; }
    void setBody(const QString &body) { postPropertyWrite(this, &StatusDialogBinding::m_body, body, &StatusDialogBinding::bodyChanged); }
    QString acceptType() const { return m_acceptType; }
    void setAcceptType(const QString &acceptType) { postPropertyWrite(this, &StatusDialogBinding::m_acceptType, acceptType, &StatusDialogBinding::acceptTypeChanged); }
    QString acceptText() const { return m_acceptText; }
    void setAcceptText(const QString &acceptText) { postPropertyWrite(this, &StatusDialogBinding::m_acceptText, acceptText, &StatusDialogBinding::acceptTextChanged); }
    bool isError() const { return m_isError; }
    void setIsError(bool isError) { postPropertyWrite(this, &StatusDialogBinding::m_isError, isError, &StatusDialogBinding::isErrorChanged); }
    bool visibleCancel() const { return m_visibleCancel; }
    void setVisibleCancel(bool visibleCancel) { postPropertyWrite(this, &StatusDialogBinding::m_visibleCancel, visibleCancel, &StatusDialogBinding::visibleCancelChanged); }
    bool visibleAccept() const { return m_visibleAccept; }
    void setVisibleAccept(bool visibleAccept) { postPropertyWrite(this, &StatusDialogBinding::m_visibleAccept, visibleAccept, &StatusDialogBinding::visibleAcceptChanged); }

signals:
    void textChanged();
    void bodyChanged();
    void acceptTypeChanged();
    void acceptTextChanged();
    void isErrorChanged();
    void visibleCancelChanged();
    void visibleAcceptChanged();

private:
    QString m_text;
    QString m_body;
    QString m_acceptType;
    QString m_acceptText;
    bool m_isError = false;
    bool m_visibleCancel = true;
    bool m_visibleAccept = true;
};
