#pragma once

#include <QJsonObject>
#include <QString>

// Arguments of flows and actions as they may appear in a log: the values of secrets and
// of a guest's personal data (PIN, pairing code, passwords, tokens, phone, e-mail, birth
// date, a scanned barcode, which may be a guest's card) are replaced by "***" at any depth,
// since the log is pushed to the cloud.
class MaskedArgs
{
public:
    static bool isSecretKey(const QString &key);
    static QJsonObject mask(const QJsonObject &args);

    // The masked arguments as compact JSON, cut to its first `limitBytes` bytes when a
    // limit is given (a character split by the cut becomes a replacement character).
    static QString text(const QJsonObject &args, qsizetype limitBytes = -1);
};
