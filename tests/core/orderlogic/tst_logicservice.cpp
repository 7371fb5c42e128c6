/*
 * Checks that a shift uuid passed in wins, and that without one LogicService uses the general
 * shift held in AppEnv, or an empty uuid while none is set.
 */
#include "logic/logicservice.h"
#include "services/env/appenv.h"

#include <QtTest>

class TestLogicService : public QObject
{
    Q_OBJECT
private slots:
    void shiftLogicFallsBackToTheCurrentGeneralShift();
};

void TestLogicService::shiftLogicFallsBackToTheCurrentGeneralShift()
{
    AppEnv env;
    LogicService service(&env);
    QCOMPARE(service.shiftLogic().uuid(), QString());
    QCOMPARE(service.shiftLogic(QStringLiteral("given")).uuid(), QStringLiteral("given"));

    // Set after the service was built: the shift must be looked up at the call, not kept from
    // construction.
    Shift general;
    general.setUuid(QStringLiteral("g2"));
    env.generalShift.set(general);
    QCOMPARE(service.shiftLogic().uuid(), QStringLiteral("g2"));
    QCOMPARE(service.shiftLogic(QStringLiteral("given")).uuid(), QStringLiteral("given"));
    QCOMPARE(service.personalShiftLogic(QStringLiteral("p1")).uuid(), QStringLiteral("p1"));
}

QTEST_GUILESS_MAIN(TestLogicService)
#include "tst_logicservice.moc"
