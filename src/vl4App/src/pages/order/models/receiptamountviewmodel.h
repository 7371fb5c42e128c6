#pragma once

#include "pages/shift/models/shifttotalsload.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

class AppEnv;

// The totals of one shift's receipts.
struct ReceiptAmountRow
{
    int count = 0;
    int total_amount = 0;
    int total_return_amount = 0;
    int order_count = 0;
    bool valid = false;
};

// How many receipts and orders a shift has, and what its paid sales and its returns came to; for
// the general shift, or for one load for a shift the owner names. Loads only when the owner asks.
class ReceiptAmountViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ReceiptAmountViewModel(AppEnv *env, QObject *parent = nullptr);

    // Remembers a shift for the next load (an empty uuid keeps the one remembered), then loads.
    void update(const QString &shiftUuid);

    int receiptCount() const { return m_row.valid ? m_row.count : 0; }
    int orderCount() const { return m_row.valid ? m_row.order_count : 0; }
    int replenishReceiptAmount() const { return m_row.valid ? m_row.total_amount - m_row.total_return_amount : 0; }

public slots:
    // Starts a load unless one is running or no general shift is known.
    void update();

signals:
    void changed();

private:
    ReceiptAmountRow m_row;
    ShiftTotalsLoad m_load;
};
