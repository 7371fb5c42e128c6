#include "base/abstractviewmodelv2.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "workerthread.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QtTest>

namespace {

struct TestRow
{
    QString key;
    int value = 0;
    bool operator==(const TestRow &other) const { return key == other.key && value == other.value; }
};

// A model whose loads end when the test says so, one promise per load.
class ScriptedModel : public AbstractViewModelV2<TestRow>
{
public:
    explicit ScriptedModel(Start start = Start::Active) : AbstractViewModelV2<TestRow>(start) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return m_rows.at(index.row()).key;
    }

    QString rowKey(const TestRow &row) const override { return keyed ? row.key : QString(); }

    // Ends the oldest running load: with rows handed over first, failed, or canceled.
    void endLoad(const QString &outcome = QStringLiteral("ok"))
    {
        QVERIFY(!loads.isEmpty());
        auto promise = loads.takeFirst();
        if (outcome == QLatin1String("fail"))
            promise->setException(TextException(QStringLiteral("Нет связи"), QStringLiteral("База занята")));
        else if (outcome == QLatin1String("cancel"))
            promise->future().cancel();
        promise->finish();
    }

    void reloadOnTablesFor(AppEnv *env, const TableSet &watched) { reloadOnTables(env, watched); }
    void reloadOnChangeFor(PrivateEnvVariable *variable, std::function<bool()> valueMoved)
    {
        reloadOnChange(variable, std::move(valueMoved));
    }

    bool keyed = true;
    int started = 0;
    QList<QThread *> startThreads;
    QList<std::shared_ptr<QPromise<void>>> loads;

private:
    QFuture<void> templateUpdate() override
    {
        ++started;
        startThreads.append(QThread::currentThread());
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        loads.append(promise);
        return promise->future();
    }
};

QList<TestRow> rowsOf(const QString &keys)
{
    QList<TestRow> rows;
    for (const QString &key : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows.append({key == QLatin1String("_") ? QString() : key, int(rows.size())});
    return rows;
}

QString keysOf(const QList<TestRow> &rows)
{
    QStringList keys;
    for (const TestRow &row : rows)
        keys.append(row.key);
    return keys.join(QLatin1Char(','));
}

// The notifications a replacement sends, in order.
QStringList recordSignals(QAbstractItemModel *model, const std::function<void()> &change)
{
    QStringList log;
    QList<QMetaObject::Connection> connections{
        QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                         [&](const QModelIndex &, int first, int last) { log << QStringLiteral("remove %1-%2").arg(first).arg(last); }),
        QObject::connect(model, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex &, int first, int last) { log << QStringLiteral("insert %1-%2").arg(first).arg(last); }),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, [&] { log << QStringLiteral("layout"); }),
        QObject::connect(model, &QAbstractItemModel::modelReset, [&] { log << QStringLiteral("reset"); }),
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex &from, const QModelIndex &to) { log << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row()); }),
    };
    change();
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    return log;
}

bool failed(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (const AppException &) {
        return true;
    }
    return false;
}

} // namespace

class TestViewModelBase : public QObject
{
    Q_OBJECT

private slots:
    void requestsDuringLoadShareOneFurtherLoad_data()
    {
        QTest::addColumn<QString>("firstOutcome");
        QTest::addColumn<QString>("secondOutcome");
        QTest::newRow("both loads succeed") << "ok" << "ok";
        QTest::newRow("failed load still serves the queue") << "fail" << "ok";
        QTest::newRow("failure of the further load reaches every queued caller") << "ok" << "fail";
        QTest::newRow("canceled query counts as done") << "cancel" << "cancel";
    }

    void requestsDuringLoadShareOneFurtherLoad()
    {
        QFETCH(QString, firstOutcome);
        QFETCH(QString, secondOutcome);
        ScriptedModel model;
        const QFuture<void> first = model.update();
        QList<QFuture<void>> queued{model.update(), model.update(), model.update()};
        QCOMPARE(model.started, 1);
        QVERIFY(model.isLoading());

        model.endLoad(firstOutcome);
        QVERIFY(first.isFinished());
        QCOMPARE(failed(first), firstOutcome == QLatin1String("fail"));
        QVERIFY(!first.isCanceled() || firstOutcome == QLatin1String("fail"));
        QCOMPARE(model.started, 2);
        for (const auto &future : queued)
            QVERIFY(!future.isFinished());

        model.endLoad(secondOutcome);
        for (const auto &future : queued) {
            QVERIFY(future.isFinished());
            QCOMPARE(failed(future), secondOutcome == QLatin1String("fail"));
        }
        QCOMPARE(model.started, 2);
        QVERIFY(!model.isLoading());
        // The model is idle again: the next request starts a load of its own.
        model.update();
        QCOMPARE(model.started, 3);
    }

    void inactiveModelOwesOneLoad()
    {
        ScriptedModel model(ViewModelBase::Start::Inactive);
        for (int i = 0; i < 4; ++i)
            QVERIFY(model.update().isFinished());
        QCOMPARE(model.started, 0);
        QVERIFY(model.isDirty());

        model.setActive(true);
        QCOMPARE(model.started, 1);
        QVERIFY(!model.isDirty());
        model.endLoad("fail");

        // Hidden again after a failed load: the caller sees that load's failure, no query runs.
        model.setActive(false);
        QVERIFY(failed(model.update()));
        QCOMPARE(model.started, 1);
        model.setActive(true);
        QCOMPARE(model.started, 2);
        // A clean model shown again loads nothing.
        model.endLoad();
        model.setActive(false);
        model.setActive(true);
        QCOMPARE(model.started, 2);
    }

    void deactivationDuringLoad_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("load succeeds") << "ok";
        QTest::newRow("load fails") << "fail";
    }

    void deactivationDuringLoad()
    {
        QFETCH(QString, outcome);
        ScriptedModel model;
        const QFuture<void> running = model.update();
        const QList<QFuture<void>> queued{model.update(), model.update()};
        model.setActive(false);
        model.endLoad(outcome);

        QCOMPARE(failed(running), outcome == QLatin1String("fail"));
        for (const auto &future : queued) {
            QVERIFY(future.isFinished());
            QVERIFY(!future.isCanceled());
        }
        QCOMPARE(model.started, 1);
        QVERIFY(model.isDirty());
        model.setActive(true);
        QCOMPARE(model.started, 2);
    }

    void destructionDuringLoadCancelsWaiters()
    {
        auto *model = new ScriptedModel;
        const QFuture<void> running = model->update();
        const QFuture<void> queued = model->update();
        auto promise = model->loads.first();
        delete model;
        // The query ends after the model is gone: nothing reaches it.
        promise->finish();
        QCoreApplication::sendPostedEvents();
        QVERIFY(running.isCanceled());
        QVERIFY(queued.isCanceled());
    }

    void triggersRunOnTheModelsThread()
    {
        AppEnv env;
        ScriptedModel model;
        model.reloadOnTablesFor(&env, {QStringLiteral("order"), QStringLiteral("table")});

        AppEnv::postTablesChanged(&env, {QStringLiteral("receipt")});
        QCoreApplication::sendPostedEvents();
        QCOMPARE(model.started, 0);
        AppEnv::postTablesChanged(&env, {QStringLiteral("receipt"), QStringLiteral("table")});
        QCoreApplication::sendPostedEvents();
        QCOMPARE(model.started, 1);
        model.endLoad();

        // A value stored by a flow on a pool thread: the reload still starts on the model's thread.
        QString usedUuid;
        model.reloadOnChangeFor(&env.generalShift, [&] {
            const QString uuid = env.generalShift.get().uuid();
            return std::exchange(usedUuid, uuid) != uuid;
        });
        Shift shift;
        shift.setUuid(QStringLiteral("shift-1"));
        TestSupport::onWorkerThread([&] { env.generalShift.set(shift); });
        QCOMPARE(model.started, 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(model.started, 2);
        QCOMPARE(model.startThreads.last(), QThread::currentThread());
    }

    void replacement_data()
    {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("removed runs, bottom up") << true << "a,b,c,d,e,f" << "a,d,f"
                                                 << QStringList{"remove 4-4", "remove 1-2", "change 0-2"};
        QTest::newRow("reordered only") << true << "a,b,c,d" << "d,b,a,c" << QStringList{"layout", "change 0-3"};
        QTest::newRow("insertions one by one") << true << "b,d" << "a,b,c,d,e"
                                               << QStringList{"insert 0-0", "insert 2-2", "insert 4-4", "change 0-4"};
        QTest::newRow("insertions in runs") << true << "c" << "a,b,c,d,e"
                                            << QStringList{"insert 0-1", "insert 3-4", "change 0-4"};
        QTest::newRow("first load") << true << "" << "a,b,c" << QStringList{"insert 0-2", "change 0-2"};
        QTest::newRow("moved, removed and inserted") << true << "a,b,c,d" << "x,c,a"
                                                     << QStringList{"remove 3-3", "remove 1-1", "layout", "insert 0-0", "change 0-2"};
        QTest::newRow("keyed list emptied") << true << "a,b,c" << "" << QStringList{"remove 0-2"};
        QTest::newRow("unkeyed list emptied") << false << "a,b,c" << "" << QStringList{"remove 0-2"};
        QTest::newRow("both empty") << true << "" << "" << QStringList{};
        QTest::newRow("same keys") << true << "a,b" << "a,b" << QStringList{"change 0-1"};
        QTest::newRow("by position, shorter") << false << "a,b,c,d,e" << "x,y,z" << QStringList{"remove 3-4", "change 0-2"};
        QTest::newRow("by position, longer") << false << "a" << "x,y,z" << QStringList{"insert 1-2", "change 0-0"};
        QTest::newRow("new row without key") << true << "a,b,c" << "c,_,a" << QStringList{"change 0-2"};
        QTest::newRow("new key twice") << true << "a,b,c" << "c,c" << QStringList{"remove 2-2", "change 0-1"};
        QTest::newRow("current key twice") << true << "a,a,b" << "b,a,c" << QStringList{"change 0-2"};
    }

    void replacement()
    {
        QFETCH(bool, keyed);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, expected);
        ScriptedModel model;
        model.keyed = keyed;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        QCOMPARE(recordSignals(&model, [&] { model.setRows(rowsOf(after)); }), expected);
        QCOMPARE(model.rows(), rowsOf(after));
    }

    void reorderingKeepsPersistentIndexes()
    {
        ScriptedModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf("a,b,c,d,e"));
        QList<QPersistentModelIndex> held;
        for (int row = 0; row < model.rowCount(); ++row)
            held.append(QPersistentModelIndex(model.index(row, 0)));
        model.setRows(rowsOf("e,x,c,a,d"));
        const QStringList expected{"a", "", "c", "d", "e"};
        for (int i = 0; i < held.size(); ++i) {
            QCOMPARE(held.at(i).isValid(), !expected.at(i).isEmpty());
            if (held.at(i).isValid())
                QCOMPARE(held.at(i).data().toString(), expected.at(i));
        }
    }

    void randomReplacementsFollowTheirRows()
    {
        ScriptedModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QRandomGenerator random(20261217);
        for (int round = 0; round < 300; ++round) {
            QList<TestRow> next;
            QStringList pool{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
            std::shuffle(pool.begin(), pool.end(), random);
            const int count = int(random.bounded(pool.size() + 1));
            for (int i = 0; i < count; ++i)
                next.append({pool.at(i), int(random.bounded(100))});
            // Now and then a list without usable keys, which is replaced by position.
            if (count > 1 && random.bounded(8) == 0)
                next[1].key = next[0].key;

            QHash<QString, QPersistentModelIndex> held;
            for (int row = 0; row < model.rowCount(); ++row)
                held.insert(model.rows().at(row).key, QPersistentModelIndex(model.index(row, 0)));
            const bool byKey = keysOf(next).split(',').removeDuplicates() == 0
                && keysOf(model.rows()).split(',').removeDuplicates() == 0;
            model.setRows(next);
            QCOMPARE(model.rows(), next);
            if (!byKey)
                continue;
            for (auto it = held.cbegin(); it != held.cend(); ++it) {
                if (!it.value().isValid())
                    continue;
                QCOMPARE(it.value().data().toString(), it.key());
            }
        }
    }

    void setRowsFromWorkerThreadsKeepsCallOrder()
    {
        ScriptedModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TestSupport::onWorkerThread([&] {
            model.setRows(rowsOf("a,b"));
            model.setRows(rowsOf("c"));
            model.setRows(rowsOf("d,e,f"));
        });
        QCOMPARE(model.rowCount(), 0);
        QCoreApplication::sendPostedEvents(&model);
        QCOMPARE(keysOf(model.rows()), QStringLiteral("d,e,f"));
    }
};

QTEST_MAIN(TestViewModelBase)
#include "tst_viewmodelbase.moc"
