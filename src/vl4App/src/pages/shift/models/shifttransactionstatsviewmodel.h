#pragma once

#include "shifttotalsload.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

class AppEnv;

// The cash movements of one shift.
struct ShiftTransactionStatsView
{
    int total_replenishment = 0;
    int total_expense = 0;
    bool valid = false;
};

// The cash deposited into and withdrawn from the till during a shift; for the general shift, or
// for one load for a shift the owner names. Loads only when the owner asks.
class ShiftTransactionStatsViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ShiftTransactionStatsViewModel(AppEnv *env, QObject *parent = nullptr);

    // Remembers a shift for the next load (an empty uuid keeps the one remembered), then loads.
    void update(const QString &shiftUuid);

    int replenishment() const { return m_row.valid ? m_row.total_replenishment : 0; }
    int expense() const { return m_row.valid ? m_row.total_expense : 0; }

public slots:
    // Starts a load unless one is running or no general shift is known.
    void update();

signals:
    void changed();

private:
    ShiftTransactionStatsView m_row;
    ShiftTotalsLoad m_load;
};
