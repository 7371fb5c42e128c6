#pragma once

#include "bindingsetter.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// A free-text comment.
class TextAreaDialogBinding : public IDialogBinding
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
public:
    explicit TextAreaDialogBinding(QObject *parent = nullptr) : IDialogBinding(parent) {}

    QString text() const { return m_text; }
    void setText(const QString &text) { postPropertyWrite(this, &TextAreaDialogBinding::m_text, text, &TextAreaDialogBinding::textChanged); }

signals:
    void textChanged();

private:
    QString m_text;
};
