#pragma once

#include "models/entity/barcode.h"
#include "models/recordlistmodel.h"

#include <QHash>

class MarkirovkaParser;

// The barcodes of the point's goods that are not deleted, one row per barcode text, in the order
// they were first stored. The lookup by scanned code is safe from any thread.
class BarcodeModel : public RecordListModel<Barcode>
{
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, MenuIdRole, BarcodeRole, CreatedAtRole, UpdatedAtRole, DeletedAtRole };

    explicit BarcodeModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first barcode that names the product of the scanned code, or the empty barcode (not valid).
    Barcode barcodeByCode(const MarkirovkaParser& code) const;

protected:
    QVariant roleValue(const Barcode& barcode, int role) const override;
    QString purgeStatement(int day) const override;
};
