#pragma once

#include "orderfixture.h"

#include "appcore/appservices.h"

#include <QJSValue>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <memory>

class AppEnv;
class BusinessAccessService;
class CodeCheckService;
class LogicService;
class MathCoreContext;
class MathCoreService;
class OrderNumberService;

namespace TestSupport {

// The point database of OrderFixture with the services the order and item flows take, wired as the
// core wires them: the open general shift g2 and user 1 signed in, business rules over the real
// queries, the marking checks, the money service over the given view of the point, local order numbers.
class FlowBench
{
public:
    explicit FlowBench(MathCoreContext *mathContext, const QString &mark = QString());
    ~FlowBench();

    FlowBench(const FlowBench &) = delete;
    FlowBench &operator=(const FlowBench &) = delete;

    // The environment and the services made anew over the same database, as after a restart of the
    // program: nothing an earlier flow left in memory (the current order, loaded lists) is kept.
    void renew();

    bool isValid() const { return m_fixture.isValid(); }
    const OrderFixture &fixture() const { return m_fixture; }
    QString uuid(const char *base) const { return m_fixture.uuid(QString::fromLatin1(base)); }
    AppEnv *env() const { return m_env.get(); }
    LogicService *logic() const { return m_logic.get(); }
    const AppServices &services() const { return m_services; }

    // Dispatches the flow by key and waits for its answer, turning the event loop meanwhile (some
    // flows finish on the application's thread); booleans come back as "true" / "false".
    QStringList run(const QString &key, const QJsonObject &args);
    // Starts one flow per argument object at once on the pool and answers them in that order.
    QList<QStringList> runTogether(const QString &key, const QList<QJsonObject> &argsList);
    // A flow's answer as run() gives it.
    static QStringList texts(const QList<QJSValue> &answer);

    // The first column of the first row, or "<error text>".
    QVariant value(const QString &sql) const;
    bool exec(const QString &sql) const;
    // "name:entity_uuid" of every journal row, in journal order.
    QStringList journal() const;
    // The table named by every journal row, in journal order.
    QStringList journalTables() const;
    // The body of the newest journal row of the record.
    QJsonObject journalBody(const QString &entityUuid) const;
    // Every row of the tables, "table:uuid" to its columns but updated_at.
    QMap<QString, QString> storedRows(const QStringList &tables) const;
    // "table:uuid" of every row that is new or differs in more than updated_at, sorted: what a
    // change that writes only what differs journals, each once.
    static QStringList changedRows(const QMap<QString, QString> &before, const QMap<QString, QString> &after);

private:
    void wire();

    OrderFixture m_fixture;
    MathCoreContext *m_mathContext;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<CodeCheckService> m_codeCheck;
    std::unique_ptr<BusinessAccessService> m_rules;
    std::unique_ptr<MathCoreService> m_math;
    std::unique_ptr<OrderNumberService> m_numbers;
    AppServices m_services;
};

} // namespace TestSupport
