/*
 * Copies a JSON object for logging, putting a fixed mark in place of each value whose key counts
 * as secret. The mask method judges the keys of one level and hands the other values to maskValue,
 * which goes down into objects and arrays and comes back to mask for each nested object. The text
 * method masks first and serialises afterwards, and the caller's object is left unchanged.
 */
#include "shared/maskedargs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString hidden = QStringLiteral("***");

// Declared ahead because maskArray and maskValue call each other.
QJsonValue maskValue(const QJsonValue &value);

QJsonArray maskArray(const QJsonArray &array)
{
    QJsonArray masked;
    for (const QJsonValue &item : array)
        masked.append(maskValue(item));
    return masked;
}

QJsonValue maskValue(const QJsonValue &value)
{
    if (value.isObject())
        return MaskedArgs::mask(value.toObject());
    if (value.isArray())
        return maskArray(value.toArray());
    return value;
}

} // namespace

namespace {

// The words of a key whatever its case or separators: "wsToken", "WS-TOKEN" and "ws_token" all
// read as {"ws", "token"}.
QStringList keyWords(const QString &key)
{
    // The second alternative splits a run of capitals before its last letter: "APIKey" gives "api"
    // and "key", where the first alone would leave "apikey".
    static const QRegularExpression camelBoundary(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z0-9]+|") + camelBoundary.pattern());
    QStringList words = key.split(separators, Qt::SkipEmptyParts);
    for (QString &word : words)
        word = word.toLower();
    return words;
}

} // namespace

bool MaskedArgs::isSecretKey(const QString &key)
{
    // Words that make a key secret on their own, and word endings that do ("newpassword").
    static const QSet<QString> secretWords = {
        QStringLiteral("pin"),      QStringLiteral("pincode"),   QStringLiteral("code"),
        QStringLiteral("password"), QStringLiteral("passwd"),    QStringLiteral("pwd"),
        QStringLiteral("token"),    QStringLiteral("secret"),    QStringLiteral("authorization"),
        QStringLiteral("phone"),    QStringLiteral("email"),     QStringLiteral("borndate"),
        QStringLiteral("birth"),    QStringLiteral("birthdate"), QStringLiteral("birthday"),
        QStringLiteral("cardnumber"), QStringLiteral("apikey"), QStringLiteral("barcode"),
    };
    static const QStringList secretEndings = {QStringLiteral("password"), QStringLiteral("passwd"),
                                              QStringLiteral("token"), QStringLiteral("phone")};
    const QStringList words = keyWords(key);
    for (const QString &word : words) {
        if (secretWords.contains(word))
            return true;
        for (const QString &ending : secretEndings)
            if (word.endsWith(ending))
                return true;
    }
    // Pairs of words that are secret only together: a card's number, a key of an API, a date of birth.
    const auto both = [&words](const char *a, const char *b) {
        return words.contains(QLatin1String(a)) && words.contains(QLatin1String(b));
    };
    // "cardNumber" is caught here, "cardnumber" by the word list above; "number" alone stays
    // readable.
    return both("card", "number") || both("api", "key") || both("born", "date");
}

QJsonObject MaskedArgs::mask(const QJsonObject &args)
{
    QJsonObject masked;
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        // A null under a secret key stays null, so the log still shows that no value was given.
        // Any other value, even a whole object, is replaced without looking inside.
        const bool secret = isSecretKey(it.key()) && !it.value().isNull();
        masked.insert(it.key(), secret ? QJsonValue(hidden) : maskValue(it.value()));
    }
    return masked;
}

QString MaskedArgs::text(const QJsonObject &args, qsizetype limitBytes)
{
    QByteArray json = QJsonDocument(mask(args)).toJson(QJsonDocument::Compact);
    // The limit counts UTF-8 bytes, not characters; a negative one means no cut, and 0 gives an
    // empty string.
    if (limitBytes >= 0 && json.size() > limitBytes)
        json.truncate(limitBytes);
    return QString::fromUtf8(json);
}
