#pragma once

#include "logic/reportline.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One captioned block of a shift report: its total and its lines (caption and amount). A column
// layout (columns and their totals) is part of the row, though the reports here leave it empty.
struct PaymentCategory
{
    QString name;
    int totalMoney = 0;
    QJsonArray payments;
    bool visibleTotal = true;
    QJsonArray columns;
    QJsonArray totals;

    // Appends a line; withValues adds the empty per-column amounts the column layout reads.
    void addPayment(const QString &caption, int amount, bool withValues = true)
    {
        QJsonObject entry{{QStringLiteral("name"), caption}, {QStringLiteral("src"), QString()},
                          {QStringLiteral("total"), amount}};
        if (withValues)
            entry.insert(QStringLiteral("values"), QJsonArray());
        payments.append(entry);
    }

    // A category of report lines whose total is the sum of the lines.
    static PaymentCategory fromLines(const QString &caption, const QList<ReportLine> &lines)
    {
        PaymentCategory category;
        category.name = caption;
        for (const ReportLine &line : lines) {
            category.addPayment(line.name, line.amount);
            category.totalMoney += line.amount;
        }
        return category;
    }
};
