#pragma once

#include "logic/nplusonetriggers.h"
#include "logic/truesigngtin.h"
#include "models/entity/discount.h"
#include "models/entity/kktpaymentobject.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

// Questions about one menu position, asked of the point database. Answers for an id without a
// row are default records.
class MenuLogic
{
public:
    explicit MenuLogic(int menuId);

    QFuture<Menu> menu() const;
    // The stored positions of the ids, as menu() reads each; ids without a row are left out. The
    // bound id is not used.
    QFuture<QHash<int, Menu>> menusByIds(const QList<int> &ids) const;
    // The first position of that nomenclature, deleted and inactive ones included.
    QFuture<Menu> byNomenclature(int nomenclatureId) const;
    QFuture<Nomenclature> nomenclature() const;
    QFuture<KktPaymentObject> kktPaymentObject() const;
    // Whether at least one modifier group can be offered for the position.
    QFuture<bool> isMod() const;
    QFuture<TruesignGtin> truesignGtin() const;

    // The trigger side of every live n+1 promotion; the bound id is not used.
    QFuture<NPlusOneTriggers> menusPromo() const;
    // The live n+1 promotion with the lowest id that this position, sold with that recipe,
    // triggers.
    QFuture<Discount> discountMenu(int recipeId) const;

    // True for a position (under menuAlias) when a live active recipe of its nomenclature and a
    // live active modifier group with a live active option apply to it; a "change" group also
    // needs the ingredient it replaces among the recipe's live items.
    static QString menuModificationCheck(const QString &menuAlias);
    // Its part over one recipe (alias rcm_r) and one modifier group (alias rcm_rc).
    static QString modifierGroupCondition(const QString &menuAlias);

private:
    int m_menuId;
};
