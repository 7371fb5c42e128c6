#pragma once

#include "logic/menuapplicability.h"
#include "logic/nplusonetriggers.h"
#include "models/entity/client.h"
#include "models/entity/discount.h"
#include "models/entity/discountstep.h"
#include "models/entity/menu.h"
#include "models/entity/nplusonetoclient.h"
#include "models/entity/order.h"
#include "models/entity/receiptitem.h"
#include "models/entity/recipe.h"
#include "models/entity/recipechange.h"
#include "models/entity/recipechangeto.h"
#include "services/env/config/pointconfig.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// What the money computation service reads from the environment's list models and settings and
// from the catalogue and order queries. Every lookup answers a default record when nothing is
// found; query lookups wait for their statement and rethrow its DBException.
class MathCoreContext
{
public:
    virtual ~MathCoreContext() = default;

    // Environment: list models and settings.
    virtual Menu menuById(int id) const = 0;
    // The positions of several ids at once, as menuById() answers each; an id without a position
    // may be left out.
    virtual QHash<int, Menu> menusByIds(const QList<int> &ids) const
    {
        QHash<int, Menu> menus;
        for (int id : ids)
            menus.insert(id, menuById(id));
        return menus;
    }
    virtual Discount discountById(int id) const = 0;
    virtual RecipeChange recipeChangeById(int id) const = 0;
    virtual RecipeChangeTo recipeChangeToById(int id) const = 0;
    // A copy taken under the environment's lock.
    virtual PointConfig pointConfig() const = 0;
    virtual Order selectedOrder() const = 0;

    // Catalogue and order queries.
    virtual Client client(const QString &uuid) const = 0;
    virtual Discount discount(int id) const = 0;
    virtual QSet<QString> coveredPositions(int discountId, const MenuGroupOwner &slot,
                                           const QList<ReceiptItem> &items) const = 0;
    virtual DiscountStep discountStepByAmount(int discountId, int amount) const = 0;
    virtual Recipe recipe(int id) const = 0;
    virtual QList<ReceiptItem> promoItems(const QString &orderUuid) const = 0;
    virtual QMap<int, double> nPlusOneRemainByClient(const QString &clientUuid) const = 0;
    virtual NPlusOneToClient nPlusOneByDiscountAndClient(int discountId, const QString &clientUuid) const = 0;
    virtual NPlusOneTriggers menusPromo() const = 0;
    virtual QMap<int, Discount> discountsPromo() const = 0;
};
