#pragma once

#include "models/entity/shift.h"
#include "models/recordlistmodel.h"

// The shifts, newest first.
class ShiftModel : public RecordListModel<Shift>
{
public:
    explicit ShiftModel(QObject* parent = nullptr);

    // The newest general shift, or the empty shift.
    Shift lastGeneralShift() const;
};
