// Recomputes an order of 500 items that carries a fixed receipt discount, an n+1 promotion and
// a service fee, and prints how many recomputations a second this machine does.

#include "logic/linemoney.h"
#include "logic/mathcoreservice.h"

#include "benchorder.h"
#include "emptymathcorecontext.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Everything from memory: the benchmark measures the arithmetic, not the database.
class MemoryContext : public TestSupport::EmptyMathCoreContext
{
public:
    QHash<int, Menu> menus;
    QMap<int, Discount> promotions;
    NPlusOneTriggers triggers;
    PointConfig config;

    Menu menuById(int id) const override { return menus.value(id); }
    Discount discountById(int id) const override { return promotions.value(id); }
    PointConfig pointConfig() const override { return config; }
    Discount discount(int id) const override { return promotions.value(id); }
    NPlusOneTriggers menusPromo() const override { return triggers; }
    QMap<int, Discount> discountsPromo() const override { return promotions; }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    MemoryContext context;
    for (int id = 1; id <= 40; ++id) {
        Menu menu;
        menu.setUuid(QStringLiteral("menu-%1").arg(id));
        menu.setId(id);
        menu.setMaxDiscountPercent(id % 5 == 0 ? 30.0 : 100.0);
        context.menus.insert(id, menu);
    }
    Discount promotion;
    promotion.id = 90;
    promotion.uuid = QStringLiteral("promo");
    promotion.type = QStringLiteral("n_plus_one");
    promotion.calc_type = QStringLiteral("sum");
    promotion.is_active = true;
    promotion.n_plus_one_quantity = 2;
    context.promotions.insert(promotion.id, promotion);
    for (int id = 1; id <= 10; ++id)
        context.triggers.positions.insert(MenuApplicability::positionKey(id, 0), promotion.id);
    context.config.is_service_fee_enabled = true;
    context.config.service_fee_percent = 1000;
    context.config.service_fee_receipt_mode = QStringLiteral("per_item");

    MathCoreService service(&context);

    RecalculationRequest request = benchOrder(500, 40);
    // Every tenth line is the free item of the promotion.
    for (int i = 9; i < request.content.items.size(); i += 10) {
        ReceiptItem &item = request.content.items[i];
        item.setDiscountId(promotion.id);
        item.setDiscountAmount(item.total() - 100);
        item.setTotal(100);
    }
    request.discount.calcType = QStringLiteral("sum");
    request.discount.sum = 150000;
    request.discount.scope = 1;

    quint32 checksum = 0;
    const auto recompute = [&] {
        OrderContent result = service.recalculate(request);
        service.applyServiceFee(result.items, result.changes, result.receipts);
        const auto counts = MathCoreService::countPromotions(result.items, context.promotions, context.triggers);
        checksum += static_cast<quint32>(LineMoney::sumItemTotals(result.items)) + static_cast<quint32>(counts.value(promotion.id).rewards);
    };

    const RecomputeRate rate = measureRecompute(recompute);
    QTextStream(stdout) << "order of 500 items, fixed receipt discount, n+1 promotion, service fee: "
                        << QString::number(rate.runs / rate.seconds, 'f', 1) << " recomputations/s ("
                        << QString::number(rate.seconds * 1000.0 / rate.runs, 'f', 3) << " ms each; checksum "
                        << checksum % 1000 << ")\n";
    return 0;
}
