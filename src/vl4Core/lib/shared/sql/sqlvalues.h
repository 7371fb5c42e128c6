#pragma once

#include <QJsonValue>
#include <QString>

// Value forms for records mapped by hand; the same rules as the generic record mapping.

// The text with every single quote doubled, for use inside '...'.
inline QString sqlEscape(const QString &text)
{
    QString escaped = text;
    return escaped.replace(u'\'', QStringLiteral("''"));
}

// The text as one SQL text literal: quotes doubled, enclosed in single quotes. SQLite ends a
// statement at a NUL character, so a NUL inside the text is spliced in as char(0) and the value
// arrives whole.
inline QString sqlTextLiteral(const QString &text)
{
    QString literal = QStringLiteral("'%1'").arg(sqlEscape(text));
    if (literal.contains(QChar(0)))
        literal.replace(QChar(0), QStringLiteral("'||char(0)||'"));
    return literal;
}

// NULL for empty text, else the text as one SQL text literal.
inline QString sqlQuoteOrNull(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : sqlTextLiteral(text);
}

// NULL for 0 (no value, typically a missing id), else the decimal form.
inline QString sqlNumberOrNull(qint64 value)
{
    return value == 0 ? QStringLiteral("NULL") : QString::number(value);
}

// JSON null for empty text, else a string.
inline QJsonValue jsonStringOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// JSON null for 0, else a number.
inline QJsonValue jsonNumberOrNull(qint64 value)
{
    return value == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}
