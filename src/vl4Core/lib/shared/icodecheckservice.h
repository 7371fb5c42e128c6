#pragma once

#include "appcore/iservice.h"

class AppEnv;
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
    // The item must be sold with a scanned marking code.
    bool needMarkcode(const Menu& menu, const Nomenclature& nomenclature) const;

protected:
    AppEnv* env;
};
