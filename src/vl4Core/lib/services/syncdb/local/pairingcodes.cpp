#include "services/syncdb/local/pairingcodes.h"

#include "services/logs/writelog.h"

#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>

namespace LocalSync {

PairingCodes::PairingCodes(std::function<qint64()> now)
    : m_now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

QString PairingCodes::codeText(quint32 value)
{
    return QStringLiteral("%1").arg(value, CODE_DIGITS, 10, QLatin1Char('0'));
}

QString PairingCodes::issue(int terminalUserId)
{
    purgeExpired();
    m_codes.removeIf([terminalUserId](const auto &it) { return it.value().terminalUserId == terminalUserId; });

    QString code;
    do {
        code = codeText(QRandomGenerator::system()->bounded(CODE_RANGE));
    } while (m_codes.contains(code));

    m_codes.insert(code, Entry{terminalUserId, m_now() + CODE_TTL_MS});
    m_failures.clear();
    return code;
}

PairingCodes::Redemption PairingCodes::redeem(const QString &code, const QString &source)
{
    purgeExpired();
    const QString key = code.trimmed();

    int &failures = m_failures[source];
    if (failures < LOCK_FAILURES) {
        const auto it = m_codes.constFind(key);
        // The code stays: several terminals of the point are paired from one code while it lives.
        if (it != m_codes.cend())
            return {it->terminalUserId, true};
    }

    ++failures;
    if (failures >= LOCK_FAILURES) {
        QString text;
        QDebug(&text).nospace() << "[SYNC][PAIR] op=redeem status=locked failures=" << failures
                                << " source=" << source;
        writeLog(text, QStringLiteral("vl4Core/lib/services/syncdb/local/pairingcodes"),
                 QStringLiteral("LocalSync::PairingCodes::redeem"), __LINE__, LogLevel::Warning);
    }
    return {};
}

void PairingCodes::clear()
{
    dropAll();
    m_failures.clear();
}

void PairingCodes::purgeExpired()
{
    const qint64 now = m_now();
    m_codes.removeIf([now](const auto &it) { return it.value().expiresAtMs <= now; });
}

void PairingCodes::dropAll()
{
    m_codes.clear();
}

} // namespace LocalSync
