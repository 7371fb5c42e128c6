#pragma once

#include "viewmodelbase.h"

#include <QList>

// A view model holding its rows without the keyed replacement: the model replaces them itself.
template<typename Row>
class AbstractViewModel : public ViewModelBase
{
public:
    using ViewModelBase::ViewModelBase;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        Q_UNUSED(parent);
        return int(m_rows.size());
    }

protected:
    QList<Row> m_rows;
};
