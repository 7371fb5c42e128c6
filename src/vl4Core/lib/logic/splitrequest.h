#pragma once

#include "logic/ordercontent.h"

#include <QSet>
#include <QString>

// An order about to be divided: the items chosen to leave it.
struct SplitRequest
{
    OrderContent content;
    QSet<QString> selectedItemUuids;
};
