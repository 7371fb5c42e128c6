#include "dialogs/bulkdialogbinding.h"
#include "dialogs/discountnumpaddialogbinding.h"
#include "dialogs/discountreadydialogbinding.h"
#include "dialogs/requiredscandialogbinding.h"
#include "dialogs/statusdialogbinding.h"
#include "workerthread.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

DiscountPriceContext priceContext(int includedFee, int rulePercent)
{
    DiscountPriceContext context;
    context.includedServiceFee = includedFee;
    if (rulePercent >= 0)
        context.feeRule = ServiceFeeRule{rulePercent, false};
    return context;
}

} // namespace

class TestDialogBindings : public QObject
{
    Q_OBJECT

private slots:
    void keypadPrices_data()
    {
        QTest::addColumn<bool>("onlyPrice");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<int>("currentPrice");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("includedFee");
        QTest::addColumn<int>("rulePercent"); // -1: no fee rule
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("free price with a decimal comma ignores the rest") << true << false << "12,5" << 900 << 100 << 30 << 1000 << 1040 << 1250;
        QTest::newRow("percent keeps the whole percent") << false << true << "10,9" << 900 << 100 << 0 << -1 << 1000 << 900;
        QTest::newRow("amount in roubles") << false << false << "2.50" << 900 << 100 << 0 << -1 << 1000 << 750;
        QTest::newRow("nothing typed") << false << false << "" << 900 << 100 << 0 << -1 << 1000 << 1000;
        QTest::newRow("no number typed") << false << false << "abc" << 900 << 100 << 0 << -1 << 1000 << 1000;
        QTest::newRow("fee on the discount and on the price after")
            << false << true << "10" << 900 << 100 << 50 << 1000 << 1060 << 990;
        QTest::newRow("rule without a percent adds no fee") << false << false << "1" << 900 << 100 << 0 << 0 << 1000 << 900;
        QTest::newRow("half a kopeck rounds away from zero") << true << false << "0,005" << 0 << 0 << 0 << -1 << 0 << 1;
    }

    void keypadPrices()
    {
        QFETCH(bool, onlyPrice);
        QFETCH(bool, percent);
        QFETCH(QString, cash);
        QFETCH(int, currentPrice);
        QFETCH(int, discount);
        QFETCH(int, includedFee);
        QFETCH(int, rulePercent);
        DiscountNumpadDialogBinding binding;
        binding.setIsOnlyPriceInput(onlyPrice);
        binding.setIsPercent(percent);
        binding.setCash(cash);
        binding.setCurrentPrice(currentPrice);
        binding.setDiscount(discount);
        binding.setPriceContext(priceContext(includedFee, rulePercent));
        QTEST(binding.priceBefore(), "before");
        QTEST(binding.priceAfter(), "after");
    }

    void readyDiscountPrices_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rulePercent");
        QTest::addColumn<int>("after");
        QTest::newRow("percent in hundredths") << "percent" << 1500 << -1 << 1700;
        QTest::newRow("fixed amount") << "fixed" << 150 << -1 << 1850;
        QTest::newRow("fixed amount with a fee") << "fixed" << 150 << 1000 << 2035;
    }

    void readyDiscountPrices()
    {
        QFETCH(QString, type);
        QFETCH(int, size);
        QFETCH(int, rulePercent);
        DiscountReadyDialogBinding binding;
        binding.setCurrentPrice(1800);
        binding.setDiscount(200);
        binding.setDiscountType(type);
        binding.setDiscountSize(size);
        binding.setPriceContext(priceContext(0, rulePercent));
        QTEST(binding.priceAfter(), "after");
        QCOMPARE(binding.priceBefore(), 2000 + (rulePercent > 0 ? 20 : 0));
    }

    void writesAnnounceOnlyChanges()
    {
        DiscountNumpadDialogBinding keypad;
        QStringList log;
        connect(&keypad, &DiscountNumpadDialogBinding::cashChanged, this, [&] { log << "cash"; });
        connect(&keypad, &DiscountNumpadDialogBinding::footerPriceChanged, this, [&] { log << "footerPrice"; });
        connect(&keypad, &DiscountNumpadDialogBinding::pricesChanged, this, [&] { log << "prices"; });
        keypad.setCash("5");
        keypad.setCash("5");
        QCOMPARE(log.count("cash"), 1);
        QCOMPARE(log.count("prices"), 1);
        keypad.setFooterPrice(100);
        QCOMPARE(log.count("footerPrice"), 1);
        QCOMPARE(log.count("prices"), 1);
        keypad.setPriceContext({});
        QCOMPARE(log.count("prices"), 2);

        BulkDialogBinding bulk;
        QSignalSpy weight(&bulk, &BulkDialogBinding::weightChanged);
        bulk.setWeight(1.0);
        QCOMPARE(weight.count(), 0);
        bulk.setWeight(1.0000001);
        QCOMPARE(weight.count(), 1);
    }

    void scanPromptStandsForAnEmptyText()
    {
        RequiredScanDialogBinding binding;
        const QString prompt = binding.text();
        QVERIFY(prompt.contains("DataMatrix"));
        QSignalSpy changed(&binding, &RequiredScanDialogBinding::textChanged);
        binding.resetText();
        QCOMPARE(changed.count(), 0);
        binding.setText("Код не подходит");
        QCOMPARE(binding.text(), QStringLiteral("Код не подходит"));
        binding.resetText();
        QCOMPARE(binding.text(), prompt);
        QCOMPARE(changed.count(), 2);
    }

    void workerThreadCallsArriveOnTheBindingsThread()
    {
        StatusDialogBinding binding;
        QStringList log;
        QList<QThread *> threads;
        auto record = [&](const QString &what) {
            log << what;
            threads << QThread::currentThread();
        };
        connect(&binding, &StatusDialogBinding::textChanged, this, [&] { record("text"); }, Qt::DirectConnection);
        connect(&binding, &StatusDialogBinding::isErrorChanged, this, [&] { record("isError"); }, Qt::DirectConnection);
        connect(&binding, &IDialogBinding::openRequested, this, [&] { record("open"); }, Qt::DirectConnection);
        connect(&binding, &IDialogBinding::closeRequested, this, [&] { record("close"); }, Qt::DirectConnection);
        TestSupport::onWorkerThread([&] {
            binding.setText("Смена закрыта");
            binding.setIsError(true);
            binding.open();
            binding.close();
        });
        QVERIFY(log.isEmpty());
        QCoreApplication::sendPostedEvents(&binding);
        QCOMPARE(log, (QStringList{"text", "isError", "open", "close"}));
        for (QThread *thread : threads)
            QCOMPARE(thread, QThread::currentThread());
        QCOMPARE(binding.text(), QStringLiteral("Смена закрыта"));
    }
};

QTEST_MAIN(TestDialogBindings)
#include "tst_dialogbindings.moc"
