#include "models/settings/vlrecursivesettingsmodel.h"
#include "shared/bluetoothmenusearch.h"
#include "shared/evotorscannerbridge.h"
#include "shared/permissions/permissions.h"
#include "shared/vlbluetoothscanner.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kSetting = QStringLiteral("Принтер чеков");

SettingsNode *findByName(AMenu &menu, const QString &name)
{
    for (SettingsNode &node : menu) {
        if (node.name() == name)
            return &node;
        for (AMenu &group : node.variants())
            if (SettingsNode *found = findByName(group, name))
                return found;
    }
    return nullptr;
}

// A settings tree whose printer row lies inside a chosen variant, as a form nests it.
AMenu printerSettings()
{
    AMenu root;
    SettingsNode *connection = root.addItem(QStringLiteral("Подключение"));
    AMenu *bluetooth = connection->addChild(QStringLiteral("Bluetooth"), QStringLiteral("bt"));
    SettingsNode *printer = bluetooth->addItem(kSetting);
    printer->setOnlyVariants(true);
    printer->addChild(QStringLiteral("Старый"), QStringLiteral("00:00:00:00:00:01"));
    connection->setValue(QStringLiteral("Bluetooth"));
    return root;
}

} // namespace

class TestBluetoothSearch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Permissions::setPlatform({}); }

    void startEndsAtOnceWithoutAnAdapterOrPermission_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted, no adapter") << true;
        QTest::newRow("not granted") << false;
    }

    void startEndsAtOnceWithoutAnAdapterOrPermission()
    {
        QFETCH(bool, granted);
        if (!granted)
            Permissions::setPlatform([](const Permission &, bool) { return Permission::Denied; });
        VlBluetoothScanner scanner;
        QStringList order;
        connect(&scanner, &VlBluetoothScanner::errorOccurred, this, [&] { order << "error"; });
        connect(&scanner, &VlBluetoothScanner::finished, this, [&] { order << "finished"; });
        scanner.start();
        QCOMPARE(order, (QStringList{"error", "finished"}));
        // Stopping an idle scanner reports nothing.
        scanner.stop();
        QCOMPARE(order.size(), 2);
    }

    void menuSearchShowsItsError()
    {
        VLRecursiveSettingsModel model(printerSettings());
        QSignalSpy refreshed(&model, &QAbstractItemModel::dataChanged);
        BluetoothMenuSearch search(&model, kSetting);
        search.start();

        AMenu tree = model.settings();
        SettingsNode *node = findByName(tree, kSetting);
        QVERIFY(node);
        QCOMPARE(node->errorText(), QStringLiteral("Не удалось просканировать устройства"));
        QVERIFY(!node->isLoading());
        // The options of an earlier search are gone.
        QVERIFY(node->variants().isEmpty());
        QVERIFY(refreshed.count() > 0);
    }

    void menuSearchOffersEachNamedDeviceOnce()
    {
        VLRecursiveSettingsModel model(printerSettings());
        BluetoothMenuSearch search(&model, kSetting);
        const auto discovered = [&](const QString &name, const QString &address) {
            QMetaObject::invokeMethod(&search, "onDeviceDiscovered",
                                      Q_ARG(BluetoothDevice, (BluetoothDevice{name, address, "{}"})));
        };
        search.start();
        discovered("Принтер 1", "AA:00:00:00:00:01");
        discovered("Принтер 1", "AA:00:00:00:00:01");
        discovered("", "AA:00:00:00:00:02");
        discovered("Весы", "");
        discovered("Весы", "");
        discovered("Принтер 1", "AA:00:00:00:00:03");

        AMenu tree = model.settings();
        SettingsNode *node = findByName(tree, kSetting);
        QVERIFY(node);
        QCOMPARE(node->menuNames(), (QStringList{"Принтер 1", "Весы", "Принтер 1"}));
        // The later device of one name keeps the label's value; the default value is the address.
        QCOMPARE(node->variants().value("Принтер 1").realValue().toString(), QStringLiteral("AA:00:00:00:00:03"));
        QCOMPARE(node->variants().value("Весы").realValue().toString(), QString());

        // A new search forgets what was offered.
        search.start();
        discovered("Принтер 1", "AA:00:00:00:00:01");
        tree = model.settings();
        QCOMPARE(findByName(tree, kSetting)->menuNames(), QStringList{"Принтер 1"});
    }

    void menuSearchWithItsOwnValuesAndWithoutANode()
    {
        VLRecursiveSettingsModel model(printerSettings());
        BluetoothMenuSearch search(&model, kSetting, [](const BluetoothDevice &device) { return QVariant(device.uuid); });
        search.start();
        QMetaObject::invokeMethod(&search, "onDeviceDiscovered",
                                  Q_ARG(BluetoothDevice, (BluetoothDevice{"P", "AA:01", "{1234}"})));
        AMenu tree = model.settings();
        QCOMPARE(findByName(tree, kSetting)->variants().value("P").realValue().toString(), QStringLiteral("{1234}"));

        // A name that is not in the tree changes nothing.
        BluetoothMenuSearch elsewhere(&model, QStringLiteral("Нет такой настройки"));
        elsewhere.start();
        QMetaObject::invokeMethod(&elsewhere, "onDeviceDiscovered",
                                  Q_ARG(BluetoothDevice, (BluetoothDevice{"Q", "AA:02", "{}"})));
        elsewhere.stop();
        QCOMPARE(model.settings(), tree);
    }

    void bridgePassesScansOnUnchanged()
    {
        EvotorScannerBridge *bridge = EvotorScannerBridge::instance();
        QCOMPARE(EvotorScannerBridge::instance(), bridge);
        QSignalSpy scans(bridge, &EvotorScannerBridge::textScanned);
        const QList<QByteArray> sent{QByteArray(), QByteArray("0104601234567890\x1d" "91EE11"), QByteArray("\xff\xfe\x00", 3),
                                     QByteArray("same"), QByteArray("same")};
        for (const QByteArray &scan : sent)
            bridge->scanned(scan);
        QList<QByteArray> received;
        for (const QList<QVariant> &arguments : scans)
            received.append(arguments.first().toByteArray());
        QCOMPARE(received, sent);
    }
};

QTEST_GUILESS_MAIN(TestBluetoothSearch)
#include "tst_bluetoothsearch.moc"
