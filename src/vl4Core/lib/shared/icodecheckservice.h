#pragma once

#include "appcore/iservice.h"
#include "logic/truesigngtin.h"

#include <QFuture>
#include <QString>

class AppEnv;
class KktPaymentObject;
class MarkirovkaParser;
class Menu;
class Nomenclature;

// The marking-code checks of goods sold with a code on their package.
class ICodeCheckService : public IService
{
    Q_OBJECT
public:
    explicit ICodeCheckService(AppEnv* env, QObject* parent = nullptr);

    // The fiscal payment object is of a marked-goods kind (system code 31 or 33);
    // never in HoReCa mode.
    bool isMarkedGoods(int paymentObjectId) const;
    // The same for a payment object read from the database, for callers that must not depend on
    // the environment's records having loaded.
    bool isMarkedGoods(const KktPaymentObject& object) const;
    // The item must be sold with a scanned marking code.
    bool needMarkcode(const Menu& menu, const Nomenclature& nomenclature) const;
    // The scan is no marking code although the item is sold with one.
    bool isNotMarkcode(const Menu& menu, const MarkirovkaParser& code) const;
    // Why this scan cannot be sold as this item, as a message for the waiter; empty when it can.
    // The answer waits for one query when the code must be checked against the sold items.
    QFuture<QString> markcodeError(const Menu& menu, const MarkirovkaParser& code) const;
    // At a HoReCa point, the marked-goods barcode of a marked item and what its legal entity still
    // holds of it; the empty answer elsewhere.
    QFuture<TruesignGtin> truesignGtin(const Menu& menu) const;

protected:
    AppEnv* env;
};
