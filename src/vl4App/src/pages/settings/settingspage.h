#pragma once

#include "base/ipage.h"
#include "uisettings.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QSettings>

// The settings screen's controller: the colour theme, the language and the interface preferences,
// kept in the platform settings store so they survive a restart.
class SettingsPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(UiSettings *uiSettings READ uiSettings NOTIFY uiSettingsChanged)
    Q_PROPERTY(QJsonObject currentLang READ currentLang NOTIFY currentLangChanged FINAL)
    Q_PROPERTY(QJsonArray langModel READ langModel NOTIFY langModelChanged FINAL)
    Q_PROPERTY(QString currentTheme READ currentTheme NOTIFY currentThemeChanged FINAL)
    Q_PROPERTY(QJsonArray themeModel READ themeModel NOTIFY themeModelChanged FINAL)
    Q_PROPERTY(QJsonObject uiJson READ uiJson NOTIFY uiJsonChanged FINAL)
public:
    SettingsPage(AppEnv *env, const PageServices &services, QObject *parent = nullptr);

    UiSettings *uiSettings() { return &m_uiSettings; }
    QJsonObject currentLang() const { return m_currentLang; }
    QJsonArray langModel() const { return m_langModel; }
    QString currentTheme() const { return m_currentTheme; }
    QJsonArray themeModel() const { return m_themeModel; }
    QJsonObject uiJson() const { return m_uiJson; }

signals:
    void uiSettingsChanged();
    void currentLangChanged();
    void langModelChanged();
    void currentThemeChanged();
    void themeModelChanged();
    void uiJsonChanged();

public slots:
    void setTheme(QString theme);
    void setLang(QString lang);
    void saveUiSettings(QJSValue callback);
    void loadUiSettings();
    void enabled() override;
    void disabled() override;

private:
    static QJsonArray markChecked(const QJsonArray &entries, const QString &action);
    QJsonObject langEntry(const QString &action) const;

    QJsonObject m_currentLang;
    QJsonArray m_langModel;
    QString m_currentTheme;
    QJsonArray m_themeModel;
    QJsonObject m_uiJson;
    QSettings m_settings;
    UiSettings m_uiSettings;
};
