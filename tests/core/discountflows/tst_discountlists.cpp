#include "pointdbfixture.h"

#include "models/discountdialogmodel.h"
#include "models/discountmodel.h"
#include "shared/validation.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <ctime>
#include <memory>

namespace {

// A moment of the week of Monday 14 December 2026 in the test's zone (UTC+3): "mon 09:00:00.000".
QDateTime localAt(const QString &text)
{
    static const QStringList days{"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    const QDate day = QDate(2026, 12, 14).addDays(days.indexOf(text.section(' ', 0, 0)));
    return QDateTime(day, QTime::fromString(text.section(' ', 1), QStringLiteral("hh:mm:ss.zzz")));
}

} // namespace

class TestDiscountLists : public QObject
{
    Q_OBJECT

private:
    bool reload()
    {
        const QFuture<void> done = m_model->update(QString());
        QDeadlineTimer deadline(10000);
        while (!done.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done.isFinished();
    }
    void addDiscount(int id, const QString &type, const QString &target, bool active, bool deleted, const QString &schedule)
    {
        QSqlQuery query(m_db->database());
        query.prepare(QStringLiteral("INSERT INTO discount (id, uuid, type, name, calc_type, percent, sum, entity, entity_io_type, "
                                     "`for`, is_active, deleted_at, schedule, created_at) VALUES (?, ?, ?, 'Скидка', 'percent', "
                                     "500, 0, 'discount', 'in', ?, ?, ?, ?, '2026-12-01T00:00:00.000Z')"));
        for (const QVariant &value : QVariantList{id, QStringLiteral("d%1").arg(id), type, target, active ? 1 : 0,
                                                  deleted ? QVariant(QStringLiteral("2026-12-02T00:00:00.000Z")) : QVariant(),
                                                  schedule})
            query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastQuery()));
    }

private slots:
    void initTestCase()
    {
        // The schedule reads the local clock: the zone is fixed so that the windows below mean one moment.
        qputenv("TZ", "Etc/GMT-3");
        tzset();
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
        m_model = std::make_unique<DiscountModel>();
    }

    void init()
    {
        QVERIFY(QSqlQuery(m_db->database()).exec(QStringLiteral("DELETE FROM discount")));
        m_now = localAt("mon 12:00:00.000");
        const auto clock = [this] { return m_now; };
        m_receipt = std::make_unique<DiscountReceiptViewModel>();
        m_item = std::make_unique<DiscountReceiptItemViewModel>();
        for (DiscountDialogModel *list : {static_cast<DiscountDialogModel *>(m_receipt.get()),
                                          static_cast<DiscountDialogModel *>(m_item.get())}) {
            list->setClock(clock);
            list->setSourceModel(m_model.get());
        }
        m_testers.clear();
        m_testers.emplace_back(std::make_unique<QAbstractItemModelTester>(m_receipt.get()));
        m_testers.emplace_back(std::make_unique<QAbstractItemModelTester>(m_item.get()));
    }

    void cleanup()
    {
        m_testers.clear();
        m_receipt.reset();
        m_item.reset();
    }

    void cleanupTestCase()
    {
        m_model.reset();
        m_db.reset();
    }

    void filter_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("inReceipt");
        QTest::addColumn<bool>("inItem");
        const QString mon = QStringLiteral("mon 12:00:00.000");
        QTest::newRow("receipt discount") << "simple" << "receipt" << true << false << "" << mon << true << false;
        QTest::newRow("item discount") << "simple" << "receipt_item" << true << false << "" << mon << false << true;
        QTest::newRow("other target") << "simple" << "order" << true << false << "" << mon << false << false;
        QTest::newRow("no target") << "simple" << "" << true << false << "" << mon << false << false;
        QTest::newRow("n+1 promotion") << "n_plus_one" << "receipt" << true << false << "" << mon << false << false;
        QTest::newRow("client's discount") << "client_simple" << "receipt_item" << true << false << "" << mon << false << false;
        QTest::newRow("inactive") << "simple" << "receipt" << false << false << "" << mon << false << false;
        QTest::newRow("deleted") << "simple" << "receipt_item" << true << true << "" << mon << false << false;
        QTest::newRow("schedule not JSON") << "simple" << "receipt" << true << false << "{oops" << mon << true << false;
        QTest::newRow("schedule an array") << "simple" << "receipt" << true << false << R"([["00:00","00:01"]])" << mon
                                           << true << false;
        QTest::newRow("no key for today") << "simple" << "receipt" << true << false << R"({"sunday":[["00:00","23:59"]]})"
                                          << mon << false << false;
        QTest::newRow("today without windows") << "simple" << "receipt" << true << false << R"({"monday":[]})" << mon
                                               << false << false;
        QTest::newRow("window of one bound") << "simple" << "receipt" << true << false << R"({"monday":[["09:00"]]})"
                                             << mon << false << false;
        const QString day = QStringLiteral(R"({"monday":[["09:00","18:00"]]})");
        QTest::newRow("day window opens") << "simple" << "receipt" << true << false << day << "mon 09:00:00.000" << true << false;
        QTest::newRow("day window before") << "simple" << "receipt" << true << false << day << "mon 08:59:59.999" << false << false;
        QTest::newRow("day window last moment") << "simple" << "receipt" << true << false << day << "mon 18:00:00.000" << true << false;
        QTest::newRow("day window closed") << "simple" << "receipt" << true << false << day << "mon 18:00:00.001" << false << false;
        const QString night = QStringLiteral(R"({"monday":[["10:00","10:30"],["22:00","02:00"]]})");
        QTest::newRow("night window after midnight") << "simple" << "receipt_item" << true << false << night
                                                     << "mon 01:59:00.000" << false << true;
        QTest::newRow("night window evening") << "simple" << "receipt_item" << true << false << night << "mon 23:00:00.000"
                                              << false << true;
        QTest::newRow("second window of the day") << "simple" << "receipt_item" << true << false << night
                                                  << "mon 10:15:00.000" << false << true;
        QTest::newRow("night window in the day") << "simple" << "receipt_item" << true << false << night
                                                 << "mon 12:00:00.000" << false << false;
        QTest::newRow("next day has its own entry") << "simple" << "receipt_item" << true << false << night
                                                    << "tue 01:00:00.000" << false << false;
        const QString openStart = QStringLiteral(R"({"monday":[["","12:00"]]})");
        QTest::newRow("no start: morning") << "simple" << "receipt" << true << false << openStart << "mon 00:00:00.000"
                                           << true << false;
        QTest::newRow("no start: afternoon") << "simple" << "receipt" << true << false << openStart << "mon 12:00:00.001"
                                             << false << false;
        const QString openEnd = QStringLiteral(R"({"monday":[["20:00",7]]})");
        QTest::newRow("no end: evening") << "simple" << "receipt" << true << false << openEnd << "mon 23:59:59.999"
                                         << true << false;
        QTest::newRow("no end: afternoon") << "simple" << "receipt" << true << false << openEnd << "mon 19:59:00.000"
                                           << false << false;
        QTest::newRow("no bounds") << "simple" << "receipt" << true << false << R"({"monday":[["x","y"]]})"
                                   << "mon 00:00:00.000" << false << false;
    }
    void filter()
    {
        QFETCH(QString, type);
        QFETCH(QString, target);
        QFETCH(bool, active);
        QFETCH(bool, deleted);
        QFETCH(QString, schedule);
        QFETCH(QString, at);
        addDiscount(4, type, target, active, deleted, schedule);
        // A discount every list offers stands around it, so the rows keep the source's order.
        addDiscount(2, "simple", "receipt", true, false, "");
        addDiscount(7, "simple", "receipt_item", true, false, "");
        m_now = localAt(at);
        QVERIFY(reload());
        QCOMPARE(m_model->rowCount(), 3);
        const auto ids = [](const QAbstractItemModel &list) {
            QList<int> out;
            for (int row = 0; row < list.rowCount(); ++row)
                out << list.index(row, 0).data(DiscountModel::IdRole).toInt();
            return out;
        };
        QFETCH(bool, inReceipt);
        QFETCH(bool, inItem);
        QCOMPARE(ids(*m_receipt), (inReceipt ? QList<int>{2, 4} : QList<int>{2}));
        QCOMPARE(ids(*m_item), (inItem ? QList<int>{4, 7} : QList<int>{7}));
    }

    void rolesAreRenamed()
    {
        addDiscount(4, "simple", "receipt", true, false, R"({"monday":[["00:00","23:59"]]})");
        QVERIFY(reload());
        const QHash<int, QByteArray> receiptRoles = m_receipt->roleNames();
        const QHash<int, QByteArray> itemRoles = m_item->roleNames();
        QCOMPARE(receiptRoles.value(DiscountModel::DescriptionRole), QByteArray("descriptionRole"));
        QCOMPARE(itemRoles.value(DiscountModel::DescriptionRole), QByteArray("description"));
        QVERIFY(!receiptRoles.contains(DiscountModel::ScheduleRole));
        for (int role : {DiscountModel::IdRole, DiscountModel::NameRole, DiscountModel::CalcTypeRole,
                         DiscountModel::PercentRole, DiscountModel::SumRole})
            QCOMPARE(receiptRoles.value(role), itemRoles.value(role));
        QCOMPARE(receiptRoles.value(DiscountModel::CalcTypeRole), QByteArray("calcType"));
        QCOMPARE(m_receipt->index(0, 0).data(DiscountModel::PercentRole).toInt(), 500);
        QCOMPARE(m_receipt->index(0, 0).data(DiscountModel::NameRole).toString(), QStringLiteral("Скидка"));
    }

    // A window closing shows only once the list filters again: at the next minute while the timer runs.
    void minuteRefresh()
    {
        addDiscount(4, "simple", "receipt", true, false, R"({"monday":[["09:00","18:00"]]})");
        m_now = localAt("mon 18:00:00.000");
        QVERIFY(reload());
        QCOMPARE(m_receipt->rowCount(), 1);
        m_now = localAt("mon 18:00:00.500");
        QCOMPARE(m_receipt->rowCount(), 1);
        m_receipt->startMinuteTimer();
        m_receipt->startMinuteTimer();
        QVERIFY(m_receipt->minuteTimer().isActive());
        QCOMPARE(m_receipt->minuteTimer().interval(), 60000);
        m_now = localAt("mon 18:01:00.200");
        m_receipt->minuteTimer().onMinuteTimeOut();
        QCOMPARE(m_receipt->rowCount(), 0);
        QVERIFY(m_receipt->minuteTimer().isActive());
        m_receipt->stopMinuteTimer();
        m_receipt->stopMinuteTimer();
        QVERIFY(!m_receipt->minuteTimer().isActive());
    }

    void timerArming_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("delay");
        QTest::newRow("whole minute") << "mon 12:00:00.000" << 60000;
        QTest::newRow("sub-second part is kept") << "mon 12:00:45.300" << 15000;
        QTest::newRow("last second") << "mon 12:00:59.999" << 1000;
    }
    void timerArming()
    {
        QFETCH(QString, at);
        MinuteTimer timer;
        const QDateTime now = localAt(at);
        timer.setClock([now] { return now; });
        QVERIFY(!timer.isActive());
        timer.start();
        QVERIFY(timer.isActive());
        QTEST(timer.interval(), "delay");
    }

    // A real firing, in the last second of the injected minute: it signals once and arms again.
    void timerFiresAndRearms()
    {
        MinuteTimer timer;
        QDateTime now = localAt("mon 12:00:59.000");
        timer.setClock([&now] { return now; });
        QSignalSpy fired(&timer, &MinuteTimer::timeout);
        timer.start();
        now = localAt("mon 12:01:30.000");
        QVERIFY(fired.wait(5000));
        QCOMPARE(fired.count(), 1);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 30000);
        timer.stop();
        QVERIFY(!timer.isActive());
        QCoreApplication::processEvents();
        QCOMPARE(fired.count(), 1);
    }

    void validationHelpers_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<int>("number");
        QTest::newRow("text of a number") << QJsonValue("42") << 42;
        QTest::newRow("true") << QJsonValue(true) << 1;
        QTest::newRow("number") << QJsonValue(17) << 17;
        QTest::newRow("text") << QJsonValue("forty") << 0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
    }
    void validationHelpers()
    {
        QFETCH(QJsonValue, json);
        QJsonObject object;
        if (!json.isUndefined())
            object.insert("key", json);
        QTEST(jsonInt(object, "key"), "number");
        QVERIFY(equalTrimmed("  Касса 1 ", "касса 1"));
        QVERIFY(!equalTrimmed("Касса 1", "Касса 2"));
        QVERIFY(equalTrimmed("", " "));
    }

private:
    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<DiscountModel> m_model;
    std::unique_ptr<DiscountReceiptViewModel> m_receipt;
    std::unique_ptr<DiscountReceiptItemViewModel> m_item;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    QDateTime m_now;
};

QTEST_MAIN(TestDiscountLists)
#include "tst_discountlists.moc"
