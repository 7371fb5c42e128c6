#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

class MarkirovkaParser;

// Adds one menu position to the current order as a new item: on the receipt of the position's
// legal entity and taxation (revived or created when the order has none), with its prices,
// marking fields and modifiers, poured from the keg for draught positions, the order's money
// recomputed.
class CreateReceiptItemFlow : public IChangeReceiptItem
{
public:
    CreateReceiptItemFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

protected:
    QString amountRefusalDescription() const override;

private:
    struct MenuLookup
    {
        Menu menu;
        double quantity = 0.0;
    };

    MenuLookup findMenu() const;
    MenuLookup findMenuByMarkcode(const QByteArray &markcode) const;
    // A scanned code that the marking checks refuse for the position ends the flow with their text.
    void requireAcceptedMarkcode(const Menu &menu, const MarkirovkaParser &code) const;
    Receipt createReceipt(const QString &taxation, const QString &legalEntityUuid) const;
    // Writes the new item with the order's content recomputed; the order, when it changed, comes
    // back in writtenOrder to be published once the transaction commits.
    ReceiptItem createItem(const QString &receiptUuid, const Menu &menu, const Nomenclature &nomenclature,
                           const Keg &keg, std::optional<Order> &writtenOrder) const;
    void applyRewardDiscount(ReceiptItem &item) const;
    QList<ReceiptItemRecipeChange> createRecipeChanges(ReceiptItem &item) const;

    int m_menuId = 0;
    QByteArray m_markcode;
    double m_quantity = 0.0;
    bool m_isMod = false;
    bool m_haveDiscount = false;
    bool m_haveReward = false;
    int m_recipeId = 0;
    QJsonObject m_modItems;
    QString m_kegUuid;
    double m_freePriceValue = 0.0;
    int m_freePrice = 0;
    QJsonArray m_nPlusOneQtys;
    int m_discountId = 0;
    bool m_markcodeLater = false;
    bool m_isHoreca = false;
    IService *m_codeCheckService = nullptr;
};
