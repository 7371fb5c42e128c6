/*
 * Turns a table's rows into JSON text directly from a SQLite statement. The constructor prepares
 * the query and the sorted key texts, next() moves to a row, and textView() writes that row into a
 * reused buffer. Common values are written by hand; the rest go through Qt's own JSON code so that
 * the bytes stay equal. The statement belongs to the connection, so the object must be gone before
 * the connection closes.
 */
#include "services/syncdb/local/tablerowtexts.h"

#include "services/syncdb/local/journalsql.h"
#include "services/syncdb/local/journalstatements.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbtuning.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace LocalSync {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Text that QJsonDocument writes as its own UTF-8 between quotes: no control characters, quotes or
// backslashes, and UTF-8 that the driver reads back unchanged (SQLite turns surrogates, overlong forms,
// U+FFFE and U+FFFF into U+FFFD on the way), of the basic plane only. Anything else is written the way
// the driver and the document write it.
bool isPlainText(const unsigned char *text, int size)
{
    for (int i = 0; i < size;) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            if (lead < 0x20 || lead == '"' || lead == '\\')
                return false;
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (i + 1 >= size || !isContinuation(text[i + 1]))
                return false;
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // The second-byte limits exclude overlong forms (after E0) and surrogates (after ED);
            // EF BF BE and EF BF BF are U+FFFE and U+FFFF. The size test comes first, so a
            // sequence cut off at the end is never read past.
            if (i + 2 >= size || !isContinuation(text[i + 1]) || !isContinuation(text[i + 2])
                || (lead == 0xE0 && text[i + 1] < 0xA0) || (lead == 0xED && text[i + 1] > 0x9F)
                || (lead == 0xEF && text[i + 1] == 0xBF && text[i + 2] >= 0xBE))
                return false;
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// A value as QJsonDocument writes it.
void appendAsDocumentWrites(QByteArray &out, const QVariant &value)
{
    // The value is wrapped in an array for the document, then the brackets are cut off: 0.5 gives
    // "[0.5]", and the middle 3 of 5 bytes remain.
    const QByteArray one = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(one).sliced(1, one.size() - 2);
}

} // namespace

TableRowTexts::TableRowTexts(const QSqlDatabase &db, const QString &table)
{
    sqlite3 *handle = DbTuning::handle(db);
    if (!handle)
        throw DBException(QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("no open connection"),
                                    QSqlError::ConnectionError));
    const QByteArray sql = QStringLiteral("SELECT * FROM `%1`").arg(table).toUtf8();
    const int prepared = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &m_statement, nullptr);
    // A constructor that throws runs no destructor, so the statement is finalized here, after the
    // error has been read from the connection.
    if (prepared != SQLITE_OK) {
        const QSqlError error = sqliteError(handle, "Unable to execute statement", QSqlError::StatementError, prepared);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw DBException(error);
    }
    // Named as the driver names a result's fields.
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        m_names << QString(reinterpret_cast<const QChar *>(sqlite3_column_name16(m_statement, i))).remove(u'"');
        m_byName << i;
    }
    // For columns uuid, id, name this gives 1, 2, 0. m_keyTexts follows the same places, so it is
    // indexed by place and not by column.
    std::sort(m_byName.begin(), m_byName.end(), [this](int a, int b) { return m_names.at(a) < m_names.at(b); });
    for (const int i : std::as_const(m_byName)) {
        QByteArray key;
        appendJsonString(key, m_names.at(i));
        key += ':';
        m_keyTexts << key;
    }
}

TableRowTexts::~TableRowTexts()
{
    // Accepts null, and ends the read that an unfinished statement keeps open.
    sqlite3_finalize(m_statement);
}

bool TableRowTexts::next()
{
    // After false, do not step again: SQLite would reset the statement and start from the first
    // row.
    const int stepped = sqlite3_step(m_statement);
    if (stepped == SQLITE_ROW)
        return true;
    if (stepped == SQLITE_DONE)
        return false;
    throw DBException(sqliteError(sqlite3_db_handle(m_statement), "Unable to fetch row", QSqlError::ConnectionError, stepped));
}

QByteArrayView TableRowTexts::textView()
{
    // Written by hand into the kept buffer: a row is some hundred small pieces.
    qsizetype used = 0;
    // Makes room for more bytes and returns the write position, valid until the next growth. An
    // empty buffer asked for 1 byte becomes 257; later growth at least doubles it, so few rows
    // cause a copy.
    const auto room = [this, &used](qsizetype more) {
        if (used + more > m_scratch.size())
            m_scratch.resize(qMax(2 * m_scratch.size(), used + more + 256));
        return m_scratch.data() + used;
    };
    const auto put = [&](const char *bytes, qsizetype size) {
        std::memcpy(room(size), bytes, size_t(size));
        used += size;
    };
    const auto putChar = [&](char c) {
        *room(1) = c;
        ++used;
    };
    putChar('{');
    for (qsizetype n = 0; n < m_byName.size(); ++n) {
        const int i = m_byName.at(n);
        if (n > 0)
            putChar(',');
        put(m_keyTexts.at(n).constData(), m_keyTexts.at(n).size());
        // The type is asked before the value is read, since SQLite leaves it undefined after a
        // conversion.
        switch (sqlite3_column_type(m_statement, i)) {
        case SQLITE_NULL:
            put("null", 4);
            break;
        case SQLITE_INTEGER: {
            // The longest 64-bit integer takes 20 characters with its sign, so 24 always suffice
            // and the error code needs no check.
            char *digits = room(24);
            used += std::to_chars(digits, digits + 24, sqlite3_column_int64(m_statement, i)).ptr - digits;
            break;
        }
        case SQLITE_TEXT: {
            const unsigned char *text = sqlite3_column_text(m_statement, i);
            const int size = sqlite3_column_bytes(m_statement, i);
            if (isPlainText(text, size)) {
                putChar('"');
                put(reinterpret_cast<const char *>(text), size);
                putChar('"');
            } else {
                // textAt() converts the column to UTF-16, which may invalidate the UTF-8 pointer,
                // so that pointer is not used from here on.
                QByteArray escaped;
                appendJsonString(escaped, textAt(i));
                put(escaped.constData(), escaped.size());
            }
            break;
        }
        case SQLITE_FLOAT: {
            QByteArray number;
            appendAsDocumentWrites(number, QVariant(sqlite3_column_double(m_statement, i)));
            put(number.constData(), number.size());
            break;
        }
        default: {
            QByteArray blob;
            appendAsDocumentWrites(blob, QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, i)),
                                                             sqlite3_column_bytes(m_statement, i))));
            put(blob.constData(), blob.size());
            break;
        }
        }
    }
    putChar('}');
    return QByteArrayView(m_scratch.constData(), used);
}

QString TableRowTexts::value(const QString &column) const
{
    // Finds the column by exact name. A missing column and SQL NULL both give a null string, so
    // the caller cannot tell them apart.
    const int i = int(m_names.indexOf(column));
    if (i < 0 || sqlite3_column_type(m_statement, i) == SQLITE_NULL)
        return QString();
    return textAt(i);
}

QString TableRowTexts::textAt(int column) const
{
    // SQLite counts bytes and QString counts 16-bit units: 10 bytes are 5 characters.
    return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(m_statement, column)),
                   sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(QChar)));
}

} // namespace LocalSync
