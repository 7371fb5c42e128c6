#pragma once

#include <QJsonObject>
#include <QString>

// How texts are quoted in log records and how a flow reads a text argument: one form for the whole
// program, so that every record shows a value the same way.
namespace Quoting {

// A text as a log record shows it: between double quotes, with quotes, backslashes and control
// characters escaped (as a debug stream writes a string).
QString debugQuoted(const QString &text);

// A flow's text argument: the value under key when it is a string, the fallback otherwise.
QString textArgument(const QJsonObject &args, const QString &key, const QString &fallback = QString());

} // namespace Quoting
