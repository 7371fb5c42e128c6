#pragma once

#include <QString>

// One line of a shift report: a name and an amount in kopecks.
struct ReportLine
{
    QString name;
    int amount = 0;

    bool operator==(const ReportLine &other) const = default;
};
