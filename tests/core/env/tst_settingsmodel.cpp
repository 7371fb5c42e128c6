#include "models/settings/vlrecursivesettingsmodel.h"
#include "models/settings/settingsleveliterator.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A printer choice: "USB" opens two settings below it, "LAN" none.
AMenu printerTree()
{
    AMenu root;
    SettingsNode* kind = root.addItem(QStringLiteral("Подключение"), QStringLiteral("USB"), QStringLiteral("kind"));
    AMenu* usb = kind->addChild(QStringLiteral("USB"), QStringLiteral("usb"));
    usb->addItem(QStringLiteral("Порт"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("port"));
    usb->addItem(QStringLiteral("Скорость"), 9600, QStringLiteral("baud"));
    kind->addChild(QStringLiteral("LAN"), QStringLiteral("lan"));
    root.addItem(QStringLiteral("Эксперт"), true, QStringLiteral("expert"), QVariant(), Expert);
    return root;
}

QStringList rowNames(const VLRecursiveSettingsModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row).data(VLRecursiveSettingsModel::NameRole).toString());
    return names;
}

} // namespace

class TestSettingsModel : public QObject
{
    Q_OBJECT
private slots:
    void emptyTree()
    {
        VLRecursiveSettingsModel model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.minUsefulLevel(), Extended);
    }

    void rowsAfterAChange_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QVariant>("realValue");
        QTest::newRow("other variant closes the branch") << QVariant("LAN") << QStringList{"Подключение"} << true
                                                         << QVariant("lan");
        QTest::newRow("same variant again") << QVariant("USB") << QStringList{"Подключение", "Порт", "Скорость"} << true
                                            << QVariant("usb");
        QTest::newRow("text that is no variant") << QVariant("COM") << QStringList{"Подключение", "Порт", "Скорость"}
                                                 << false << QVariant("COM");
    }
    void rowsAfterAChange()
    {
        QFETCH(QVariant, value);
        VLRecursiveSettingsModel model(printerTree());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rowNames(model), (QStringList{"Подключение", "Порт", "Скорость"}));
        QCOMPARE(model.index(1).data(VLRecursiveSettingsModel::LevelRole).toInt(), 1);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &VLRecursiveSettingsModel::settingValueChanged);
        QVERIFY(model.setData(model.index(0), value, VLRecursiveSettingsModel::ValueRole));
        QTEST(rowNames(model), "rows");
        QTEST(resets.count() == 1, "reset");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("Подключение"));
        QTEST(model.index(0).data(VLRecursiveSettingsModel::AdditionalDataRole), "realValue");
    }

    void editOfAPlainSetting()
    {
        VLRecursiveSettingsModel model(printerTree());
        model.setErrors({{QStringLiteral("baud"), QStringLiteral("Неверная скорость")}});
        QCOMPARE(model.index(2).data(VLRecursiveSettingsModel::ErrorTextRole).toString(),
                 QStringLiteral("Неверная скорость"));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QVERIFY(model.setData(model.index(2), 19200, VLRecursiveSettingsModel::ValueRole));
        QCOMPARE(resets.count(), 0);
        QVERIFY(model.index(2).data(VLRecursiveSettingsModel::ErrorTextRole).toString().isEmpty());
        QCOMPARE(model.index(2).data(VLRecursiveSettingsModel::DataTypeRole).toString(), QStringLiteral("int"));
        QVERIFY(model.setData(model.index(2), 1, VLRecursiveSettingsModel::NameRole)); // other roles: nothing
        QCOMPARE(model.index(2).data(VLRecursiveSettingsModel::NameRole).toString(), QStringLiteral("Скорость"));
    }

    void usefulnessThreshold()
    {
        VLRecursiveSettingsModel model(printerTree());
        QVERIFY(!rowNames(model).contains(QStringLiteral("Эксперт")));
        QSignalSpy levelChanges(&model, &VLRecursiveSettingsModel::minUsefulLevelChanged);
        model.setMinUsefulLevel(Expert);
        QVERIFY(rowNames(model).contains(QStringLiteral("Эксперт")));
        model.setMinUsefulLevel(Expert);
        QCOMPARE(levelChanges.count(), 1);
    }

    // Rows point into the model's tree; a copy handed out and changed afterwards
    // must neither show through nor leave the rows dangling.
    void copiesDoNotTouchTheRows()
    {
        VLRecursiveSettingsModel model(printerTree());
        AMenu copy = model.settings();
        copy.find(QStringLiteral("port"))->setValue(QStringLiteral("/dev/ttyS1"));
        copy.addItem(QStringLiteral("Новое"));
        QCOMPARE(model.index(1).data(VLRecursiveSettingsModel::ValueRole).toString(), QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(model.setData(model.index(1), QStringLiteral("/dev/ttyUSB1"), VLRecursiveSettingsModel::ValueRole));
        QCOMPARE(copy.find(QStringLiteral("port"))->value().toString(), QStringLiteral("/dev/ttyS1"));
        QCOMPARE(model.settings().realValues().value(QStringLiteral("port")).toString(), QStringLiteral("/dev/ttyUSB1"));
    }

    void treeSearchAndValues()
    {
        AMenu tree = printerTree();
        tree.find(QStringLiteral("kind"))->setValue(QStringLiteral("LAN"));
        QVERIFY(tree.find(QStringLiteral("port"))); // found in a branch that is not chosen
        QVERIFY(!tree.find(QStringLiteral("nothing")));
        const QVariantMap real = tree.realValues();
        QCOMPARE(real.value(QStringLiteral("kind")).toString(), QStringLiteral("lan"));
        QVERIFY(!real.contains(QStringLiteral("port")));

        VLRecursiveSettingsModel model(tree);
        QVERIFY(model.setRealValue(QStringLiteral("kind"), QStringLiteral("usb")));
        model.rebuild();
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(!model.setRealValue(QStringLiteral("kind"), QStringLiteral("wifi")));

        SettingsLevelIterator levels(tree);
        QStringList order;
        while (levels.hasNext())
            order.append(levels.next()->realName());
        QCOMPARE(order, (QStringList{"kind", "expert", "port", "baud"}));
    }

    void jsonAndStreamForms()
    {
        const AMenu tree = printerTree();
        AMenu fromJson;
        QVERIFY(fromJson.fromJson(tree.toJson()));
        QCOMPARE(fromJson.toJson(), tree.toJson());
        QVERIFY(!AMenu().fromJson(QJsonObject{{"items", QJsonArray()}}));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << tree;
        }
        AMenu fromStream;
        QDataStream in(bytes);
        in >> fromStream;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(fromStream.toJson(), tree.toJson());
    }

    void nodeDefaultsAndVariants()
    {
        const SettingsNode node(QStringLiteral("Имя"), 5);
        QCOMPARE(node.realName(), QStringLiteral("Имя"));
        QCOMPARE(node.realValue(), QVariant(5));
        SettingsNode twice(QStringLiteral("x"));
        twice.addChild(QStringLiteral("A"), 1);
        twice.addChild(QStringLiteral("A"), 2);
        QCOMPARE(twice.menuNames(), (QStringList{"A", "A"}));
        QCOMPARE(twice.variants().size(), 1);
        QCOMPARE(twice.variantForRealValue(2), QVariant(QStringLiteral("A")));
        SettingsNode chooser(QStringLiteral("y"));
        chooser.setVariants({QStringLiteral("one"), QStringLiteral("two")});
        QCOMPARE(chooser.value().toString(), QStringLiteral("one"));
        QCOMPARE(widgetTypeText(WidgetType(7)), QString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
