#pragma once

#include "logic/tapmenurow.h"

#include <QFuture>
#include <QList>

// Every live tap of the point with its live keg that is not used up (one row per such keg, one
// row for a tap without any) and that keg's menu position.
class TapMenuViewLogic
{
public:
    QFuture<QList<TapMenuRow>> tapMenuView() const;
};
