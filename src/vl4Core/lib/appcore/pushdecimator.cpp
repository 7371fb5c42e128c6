#include "appcore/pushdecimator.h"

#include <QHash>
#include <QStringView>

PushDecimator::PushDecimator(int windowSeconds, Clock clock)
    : m_window(windowSeconds), m_clock(std::move(clock))
{
}

QDateTime PushDecimator::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool PushDecimator::isDuplicate(const QString &text)
{
    const quint64 key = qHash(QStringView(text), 0);
    const QDateTime current = now();
    const auto it = m_entries.find(key);
    // A clock set back makes the stored time lie ahead: the difference is negative and
    // still counts as within the window.
    const bool seenRecently = it != m_entries.end() && it.value().secsTo(current) < m_window;
    m_entries.insert(key, current);
    if (seenRecently)
        return true;
    purge();
    return false;
}

void PushDecimator::purge()
{
    const QDateTime current = now();
    const qint64 keep = 2 * qint64(m_window);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.value().secsTo(current) > keep)
            it = m_entries.erase(it);
        else
            ++it;
    }
}
