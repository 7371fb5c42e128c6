#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace LocalSync {

// The hub's table of pairing codes: six-digit codes bound to a terminal user, each living five minutes,
// one per user, good for any number of pairings while it lives. Failed redeems are counted per source (the requesting host), and a
// source that fails too often is refused until the next code is issued, so one host on the network can
// neither guess on for ever nor void the codes of everybody else.
class PairingCodes
{
public:
    struct Entry
    {
        int terminalUserId = 0;
        qint64 expiresAtMs = 0;
    };

    struct Redemption
    {
        int terminalUserId = 0; // set only when ok
        bool ok = false;
    };

    static constexpr qint64 CODE_TTL_MS = 300000;
    static constexpr int CODE_DIGITS = 6;
    static constexpr quint32 CODE_RANGE = 1000000;
    static constexpr int LOCK_FAILURES = 5;

    // now: milliseconds since the epoch; the wall clock when empty.
    explicit PairingCodes(std::function<qint64()> now = {});

    QString issue(int terminalUserId);
    // Redeems code for the host source; the code stays good until it expires or is replaced.
    Redemption redeem(const QString &code, const QString &source);
    void clear();

    // The code text of a drawn value: six digits, zero-padded on the left.
    static QString codeText(quint32 value);

private:
    void purgeExpired();
    void dropAll();

    QHash<QString, Entry> m_codes;
    QHash<QString, int> m_failures; // failed redeems per source since the last issue or clear
    std::function<qint64()> m_now;
};

} // namespace LocalSync
