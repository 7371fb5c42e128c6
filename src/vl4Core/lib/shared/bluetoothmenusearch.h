#pragma once

#include "shared/vlbluetoothscanner.h"

#include <QObject>
#include <QSet>
#include <QVariant>

#include <functional>

class SettingsNode;
class VLRecursiveSettingsModel;

// Offers the Bluetooth devices found nearby as the options of one settings node, with a loading
// flag while the search runs and an error text when it fails.
class BluetoothMenuSearch : public QObject
{
    Q_OBJECT
public:
    using ValueFunction = std::function<QVariant(const BluetoothDevice &)>;

    // An empty value function stores each device's address.
    BluetoothMenuSearch(VLRecursiveSettingsModel *model, const QString &settingName, ValueFunction toValue = {},
                        QObject *parent = nullptr);

public slots:
    void start();
    void stop();

private slots:
    void onDeviceDiscovered(const BluetoothDevice &device);
    void onFinished();
    void onError();

private:
    SettingsNode *node() const;
    void refresh() const;

    VLRecursiveSettingsModel *model;
    QString settingName;
    ValueFunction toValue;
    VlBluetoothScanner scanner;
    QSet<QString> seenKeys;
};
