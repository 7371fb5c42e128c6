#pragma once

#include <QString>
#include <QStringList>

// Collects the log records written while it lives (through the log sink), for tests that check
// what was logged.
class RecordedLog
{
public:
    RecordedLog();
    ~RecordedLog();

    QStringList lines() const;
    int count(const QString &fragment) const;
    // Records at one level (a LogLevel value) that hold the fragment.
    int count(const QString &fragment, int level) const;
    bool contains(const QString &fragment) const { return count(fragment) > 0; }
    void clear();
};
