#pragma once

#include <QJSValue>
#include <QList>
#include <QMetaType>
#include <QString>

// How the program reads a flow's result list: a failure exactly when the list is not
// empty and its first element is truthy as a script value; the message and the
// description are elements 0 and 1 as text.
class FlowResult
{
public:
    FlowResult() = default;
    explicit FlowResult(const QList<QJSValue> &result) : m_result(result) {}

    const QList<QJSValue> &result() const { return m_result; }
    bool isFailure() const;
    QString message() const;
    QString description() const;

private:
    QList<QJSValue> m_result;
};

Q_DECLARE_METATYPE(FlowResult)
