#include "settingspage.h"

#include "services/logs/writelog.h"

#include <QDebug>
#include <QJsonDocument>

namespace {

QJsonObject entry(const QString &name, const QString &action)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("action"), action}};
}

} // namespace

SettingsPage::SettingsPage(AppEnv *env, const PageServices &services, QObject *parent)
    : IPage(env, services, parent)
{
    m_themeModel = {entry(tr("Светлая"), QStringLiteral("light")), entry(tr("Тёмная"), QStringLiteral("dark"))};
    m_langModel = {entry(QStringLiteral("Русский"), QStringLiteral("ru_RU"))};
    m_currentLang = langEntry(m_settings.value(QStringLiteral("lang"), QStringLiteral("ru_RU")).toString());
    if (m_currentLang.isEmpty())
        m_currentLang = langEntry(QStringLiteral("ru_RU"));
    m_currentTheme = m_settings.value(QStringLiteral("theme"), QStringLiteral("dark")).toString();
    m_themeModel = markChecked(m_themeModel, m_currentTheme);
    m_langModel = markChecked(m_langModel, m_currentLang.value(QStringLiteral("action")).toString());
    loadUiSettings();
}

QJsonArray SettingsPage::markChecked(const QJsonArray &entries, const QString &action)
{
    QJsonArray marked;
    for (const QJsonValue &value : entries) {
        QJsonObject object = value.toObject();
        object.insert(QStringLiteral("checked"), object.value(QStringLiteral("action")).toString() == action);
        marked.append(object);
    }
    return marked;
}

QJsonObject SettingsPage::langEntry(const QString &action) const
{
    for (const QJsonValue &value : m_langModel) {
        if (value.toObject().value(QStringLiteral("action")) == QJsonValue(action))
            return value.toObject();
    }
    return {};
}

void SettingsPage::setTheme(QString theme)
{
    if (theme == m_currentTheme)
        return;
    m_currentTheme = theme;
    m_settings.setValue(QStringLiteral("theme"), theme);
    m_themeModel = markChecked(m_themeModel, theme);
    emit currentThemeChanged();
    emit themeModelChanged();
}

void SettingsPage::setLang(QString lang)
{
    const QJsonObject found = langEntry(lang);
    if (found.isEmpty() || lang == m_currentLang.value(QStringLiteral("action")).toString())
        return;
    m_currentLang = found;
    m_settings.setValue(QStringLiteral("lang"), lang);
    m_langModel = markChecked(m_langModel, lang);
    emit currentLangChanged();
    emit langModelChanged();
}

void SettingsPage::saveUiSettings(QJSValue callback)
{
    const QJsonObject json = m_uiSettings.toJson();
    m_settings.setValue(QStringLiteral("ui_settings"), json);
    m_uiJson = json;
    QString text;
    QDebug(&text).nospace() << "[PAGE][SETTINGS] op=saveUiSettings json="
                            << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact).left(1024));
    writeLog(text, QStringLiteral(__FILE__), QStringLiteral("SettingsPage::saveUiSettings"), __LINE__,
             LogLevel::Debug);
    emit uiJsonChanged();
    if (callback.isCallable())
        callback.call();
}

void SettingsPage::loadUiSettings()
{
    m_uiSettings.load(m_settings.value(QStringLiteral("ui_settings")).toJsonObject());
    m_uiJson = m_uiSettings.toJson();
    emit uiJsonChanged();
}

void SettingsPage::enabled()
{
    loadUiSettings();
}

void SettingsPage::disabled()
{
    loadUiSettings();
}
