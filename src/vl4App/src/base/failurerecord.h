#pragma once

#include "shared/exceptions/appexception.h"

#include <QDebug>
#include <QString>

// The texts of the failure records that view models and pages write when a load fails; message and
// description stand in double quotes, escaped as the debug stream escapes strings.
namespace FailureRecord {

// head + "msg=\"...\" desc=\"...\"", head such as "[VMODEL][MENU] op=load status=error ".
inline QString labelled(const char *head, const AppException &error)
{
    QString text;
    QDebug(&text).nospace() << head << "msg=" << error.message() << " desc=" << error.description();
    return text;
}

// "\"message\" \"description\" ", the plain form.
inline QString plain(const AppException &error)
{
    QString text;
    QDebug(&text) << error.message() << error.description();
    return text;
}

} // namespace FailureRecord
