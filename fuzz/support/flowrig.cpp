/*
 * Builds one test point for the whole process and returns it to the same state between inputs. The
 * constructor adds the marked goods, keeps a copy of the database and the session, and from then
 * on collects the names of changed tables from the environment's signal. reset() puts the copy
 * back, then uses the collected names to decide what to announce and reload.
 */
#include "flowrig.h"

#include "fuzzsupport.h"

#include "emptymathcorecontext.h"
#include "flowbench.h"

#include "services/env/appenv.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Fuzz {

FlowRig &FlowRig::instance()
{
    // Never destroyed: its clean-up at exit would run after Qt's own globals (the SQL connections) are
    // gone.
    static FlowRig *rig = new FlowRig;
    return *rig;
}

FlowRig::FlowRig()
    : m_math(std::make_unique<TestSupport::EmptyMathCoreContext>())
    , m_bench(std::make_unique<TestSupport::FlowBench>(m_math.get()))
    , m_saved(std::make_unique<SavedDatabase>())
{
    const TestSupport::OrderFixture &db = m_bench->fixture();
    const bool ok = db.isValid()
                    && db.insert(QStringLiteral("barcode"), {{"id", 1}, {"menu_id", 13}, {"barcode", "04601234567890"}})
                    && db.insert(QStringLiteral("barcode"), {{"id", 2}, {"menu_id", 10}, {"barcode", "2212345000000"}})
                    && db.addItem(QStringLiteral("im"), QStringLiteral("r1"),
                                  {{"menu_id", 13}, {"menu_price", 10000}, {"price", 10000}, {"quantity", 1},
                                   {"total", 10000}, {"status", "pending"}, {"rr_status", "pending_scan"}});
    if (!ok) {
        std::fprintf(stderr, "the flow bench could not be made\n");
        std::abort();
    }
    // Kept only once the rows above are in, since every restore brings back exactly this content.
    m_saved->keep();
    AppEnv *env = m_bench->env();
    m_session = {env->generalShift.get(), env->personalShift.get(), env->user.get(), env->domain.get(),
                 env->domain.isLocked(), env->waiterConfig.get()};
    QObject::connect(env, &AppEnv::tablesChanged, env, [this](const TableSet &tables) { m_changed.unite(tables); });
    loadLists();
}

void FlowRig::loadLists()
{
    AppEnv *env = m_bench->env();
    // Both loads are started before the wait, so neither has to finish for the other to begin.
    const QFuture<void> objects = env->kktPaymentObjectModel.update(QString());
    const QFuture<void> barcodes = env->barcodeModel.update(QString());
    waitUntil([&objects, &barcodes] { return objects.isFinished() && barcodes.isFinished(); }, "the lists' load");
}

// Defined here because the header only forward-declares the types that the unique_ptrs delete.
FlowRig::~FlowRig() = default;

void FlowRig::reset()
{
    // Work left from the last input has to end first: the restore needs a database with no query
    // running, and late table changes must still reach m_changed.
    settle();
    m_saved->restore();
    AppEnv *env = m_bench->env();
    env->generalShift.set(m_session.generalShift);
    env->personalShift.set(m_session.personalShift);
    env->user.set(m_session.user);
    env->domain.unlock();
    env->domain.set(m_session.domain);
    if (m_session.domainLocked)
        env->domain.lock();
    env->waiterConfig.set(m_session.waiterConfig);
    if (!m_changed.isEmpty()) {
        const TableSet changed = std::exchange(m_changed, {});
        AppEnv::postTablesChanged(env, changed);
        settle();
        // A change to "barcode" loads both lists again; a change to "im" alone is only announced.
        if (changed.contains(QStringLiteral("barcode")) || changed.contains(QStringLiteral("kkt_payment_object")))
            loadLists();
        settle();
        // Drops whatever the announcement and the reload reported themselves; left in, it would
        // make the next reset announce tables that no input had changed.
        m_changed.clear();
    }
    Order order;
    order.setUuid(QStringLiteral("o1"));
    order.setShiftUuid(QStringLiteral("g2"));
    env->order.set(order);
    settle();
}

AppEnv *FlowRig::env() const
{
    return m_bench->env();
}

const AppServices &FlowRig::services() const
{
    return m_bench->services();
}

} // namespace Fuzz
