#include "uisettings.h"

#include <QJsonValue>

namespace {

void addChoices(SettingsNode *node, const QStringList &labels, bool asIntegers)
{
    for (const QString &label : labels)
        node->addChild(label, asIntegers ? QVariant(label.toInt()) : QVariant(label));
}

} // namespace

UiSettings::UiSettings(QObject *parent) : VLRecursiveSettingsModel(AMenu(), parent)
{
    m_defaults = {
        {QStringLiteral("isDisabledEffects"), false}, {QStringLiteral("visibleRecipeChanges"), true},
        {QStringLiteral("neonDesign"), true},         {QStringLiteral("dpiScale"), QStringLiteral("1.0")},
        {QStringLiteral("fontScale"), QStringLiteral("1.0")}, {QStringLiteral("menuColumnCount"), 3},
        {QStringLiteral("menuRowCount"), 1},
    };
    setMinUsefulLevel(Basic);

    const auto add = [this](const char *key, const QString &caption, const QString &comment, WidgetType widget) {
        const QString realName = QString::fromLatin1(key);
        const QVariant value = m_defaults.value(realName);
        return tree().addItem(caption, value, realName, value, Basic, false, comment, widget);
    };
    add("isDisabledEffects", tr("Отключение эффектов"), QStringLiteral("Повышает уровень производительности"),
        WidgetType::Switch);
    add("visibleRecipeChanges", tr("Отображать модификаторы в позиции"), QString(), WidgetType::Switch);
    add("neonDesign", tr("Неоновое оформление"), QString(), WidgetType::Switch);
    addChoices(add("dpiScale", tr("Масштаб интерфейса"), QString(), WidgetType::None), {"0.7", "0.8", "0.9", "1.0"},
               false);
    addChoices(add("fontScale", tr("Масштаб шрифта"), QString(), WidgetType::None),
               {"0.8", "0.9", "1.0", "1.1", "1.2", "1.3"}, false);
    addChoices(add("menuColumnCount", tr("Колонок меню"), QString(), WidgetType::None), {"2", "3", "4", "5"}, true);
    addChoices(add("menuRowCount", tr("Строк названия в меню"), QString(), WidgetType::None), {"1", "2", "3"}, true);
    rebuild();
}

QJsonObject UiSettings::toJson() const
{
    return QJsonObject::fromVariantMap(const_cast<UiSettings *>(this)->tree().realValues());
}

void UiSettings::load(const QJsonObject &json)
{
    setMinUsefulLevel(Basic);
    clearErrors();
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
        SettingsNode *node = tree().find(it.key());
        if (!node)
            continue;
        const QVariant candidate = json.value(it.key()).toVariant();
        // A choice takes only a value it offers; a switch takes what is stored.
        const bool offered = !node->hasVariants() || node->menuNames().contains(candidate.toString());
        node->setValue(json.contains(it.key()) && offered ? candidate : it.value());
        node->setErrorText(QString());
    }
    rebuild();
}
