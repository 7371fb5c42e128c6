#pragma once

#include <QList>
#include <QString>

// A menu tag that may be put on an item: its name and, when its group allows one tag per item,
// the group's other tags (removed ones included), which the tag takes the place of.
struct OfferedMenuTag
{
    QString name;
    QList<QString> otherTagUuids;
};
