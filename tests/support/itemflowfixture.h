#pragma once

#include "flowbench.h"

#include <QJSValue>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

class MathCoreContext;

namespace TestSupport {

// The flow bench as the receipt-item flows see it: plain prices (no promotions, no service fee),
// the marking checks among the services, an empty change journal, flows run by key to their answer.
class ItemFlowFixture
{
public:
    ItemFlowFixture();
    ~ItemFlowFixture();

    bool isValid() const { return m_bench->isValid(); }
    const OrderFixture &db() const { return m_bench->fixture(); }
    QString uuid(const char *base) const { return m_bench->uuid(base); }
    AppEnv *env() const { return m_bench->env(); }
    const AppServices &services() const { return m_bench->services(); }

    // Runs the flow registered under the key to its answer, written as texts ("false" for false).
    QStringList run(const QString &key, const QJsonObject &args) const;
    static QStringList texts(const QList<QJSValue> &answer) { return FlowBench::texts(answer); }

    QVariant value(const QString &sql) const { return m_bench->value(sql); }
    // The table named by every journal row, in journal order.
    QStringList journal() const { return m_bench->journalTables(); }
    // Makes the stored order of that base the current one.
    void useOrder(const char *base) const;
    // Loads the payment objects that the marking checks read and the barcodes that scanned codes are
    // looked up in.
    bool loadPaymentObjects() const;

private:
    std::unique_ptr<MathCoreContext> m_mathContext;
    std::unique_ptr<FlowBench> m_bench;
};

} // namespace TestSupport
