#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>

// Remembers, by the hash of their text, when push messages were last seen, so that a
// message repeated within the window (which slides with each sighting) is let through once.
class PushDecimator
{
public:
    using Clock = std::function<QDateTime()>;

    explicit PushDecimator(int windowSeconds, Clock clock = {});

    // True when the text was seen less than the window before now; every call stores now.
    bool isDuplicate(const QString &text);
    // Forgets texts last seen more than twice the window ago.
    void purge();

private:
    QDateTime now() const;

    QMap<quint64, QDateTime> m_entries;
    int m_window;
    Clock m_clock;
};
