/*
 * Checks the byte lengths first and then matches the whole text against one pattern, which wants
 * at least two domain labels, so a domain without a dot fails.
 */
#include "services/useraccess/emailaddress.h"

#include <QRegularExpression>

bool isValidEmailAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(
        "^[a-zA-Z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-zA-Z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
        "(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?$"));
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    if (text.left(at).toUtf8().size() > 64 || text.toUtf8().size() > 254)
        return false;
    return address.match(text).hasMatch();
}
