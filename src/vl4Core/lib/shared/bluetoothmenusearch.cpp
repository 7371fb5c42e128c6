#include "bluetoothmenusearch.h"

#include "models/settings/vlrecursivesettingsmodel.h"

#include <QCoreApplication>

namespace {

// Reaches the model's own tree, which the model keeps for the code that reshapes it.
struct SettingsTree : VLRecursiveSettingsModel
{
    static AMenu &of(VLRecursiveSettingsModel *model) { return (model->*(&SettingsTree::tree))(); }
};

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

} // namespace

BluetoothMenuSearch::BluetoothMenuSearch(VLRecursiveSettingsModel *model, const QString &settingName,
                                         ValueFunction toValue, QObject *parent)
    : QObject(parent), model(model), settingName(settingName),
      toValue(toValue ? std::move(toValue) : [](const BluetoothDevice &device) { return QVariant(device.address); })
{
    connect(&scanner, &VlBluetoothScanner::deviceDiscovered, this, &BluetoothMenuSearch::onDeviceDiscovered);
    connect(&scanner, &VlBluetoothScanner::finished, this, &BluetoothMenuSearch::onFinished);
    connect(&scanner, &VlBluetoothScanner::errorOccurred, this, &BluetoothMenuSearch::onError);
}

SettingsNode *BluetoothMenuSearch::node() const
{
    return model ? findByName(SettingsTree::of(model), settingName) : nullptr;
}

void BluetoothMenuSearch::refresh() const
{
    if (model)
        model->refreshChangedRows();
}

void BluetoothMenuSearch::start()
{
    if (SettingsNode *target = node()) {
        target->clearVariants();
        target->setIsLoading(true);
    }
    seenKeys.clear();
    scanner.start();
}

void BluetoothMenuSearch::stop()
{
    scanner.stop();
    if (SettingsNode *target = node()) {
        target->setIsLoading(false);
        refresh();
    }
}

void BluetoothMenuSearch::onDeviceDiscovered(const BluetoothDevice &device)
{
    SettingsNode *target = node();
    if (!target || device.name.isEmpty())
        return;
    const QString key = device.address.isEmpty() ? device.name : device.address;
    if (seenKeys.contains(key))
        return;
    seenKeys.insert(key);
    target->addChild(device.name, toValue(device));
    refresh();
}

void BluetoothMenuSearch::onFinished()
{
    if (SettingsNode *target = node()) {
        target->setIsLoading(false);
        refresh();
    }
}

void BluetoothMenuSearch::onError()
{
    if (SettingsNode *target = node()) {
        target->setErrorText(QCoreApplication::translate("BluetoothMenuSearch", "Не удалось просканировать устройства"));
        target->setIsLoading(false);
        refresh();
    }
}
