/*
 * Joins the services inherited from AppCore with the page controllers and gives QML one access
 * point to both. The pages are members built on those services and on the QML environment, so the
 * order of the members matters. A view's request goes through runAction(), which has an action
 * created, watches its future and reports the outcome to the callback.
 */
#pragma once

#include "appcore/appcore.h"
#include "pages/auth/authpage.h"
#include "pages/client/clientpage.h"
#include "pages/divideorder/divideorderpage.h"
#include "pages/menu/menupage.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "pages/settings/settingspage.h"
#include "pages/shift/shiftpage.h"
#include "qmlappenv.h"

#include <QJSValue>
#include <QJsonObject>
#include <QQmlEngine>
#include <QString>

// The application core as the views see it: the QML singleton AppCore with the environment
// state, the page controllers and the UI actions run by event name. It also decides how the
// LAN synchronisation starts after a sign-in.
class QmlAppCore : public AppCore
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppCore)
    QML_SINGLETON
    Q_PROPERTY(QmlAppEnv *qmlEnv READ qmlEnv CONSTANT)
    Q_PROPERTY(AppEnv *env READ appEnv CONSTANT)
    Q_PROPERTY(LocalSyncDBService *localSyncDBService READ localSyncDBService CONSTANT)
    Q_PROPERTY(UserAccessService *userAccessService READ userAccess NOTIFY userAccessServiceChanged)
    Q_PROPERTY(BusinessAccessService *businessAccessService READ businessAccess NOTIFY businessAccessServiceChanged)
    Q_PROPERTY(DBService *dbService READ database CONSTANT)
    Q_PROPERTY(AuthPage *authPage READ authPage CONSTANT)
    Q_PROPERTY(ShiftPage *shiftPage READ shiftPage CONSTANT)
    Q_PROPERTY(OrderPage *orderPage READ orderPage CONSTANT)
    Q_PROPERTY(MenuPage *menuPage READ menuPage CONSTANT)
    Q_PROPERTY(ClientPage *clientPage READ clientPage CONSTANT)
    Q_PROPERTY(SettingsPage *settingsPage READ settingsPage CONSTANT)
    Q_PROPERTY(DivideOrderPage *divideOrderPage READ divideOrderPage CONSTANT)
public:
    // Not default-constructible, so that QML obtains the one core only through create().
    explicit QmlAppCore(QObject *parent);
    // Waits for running flows and ends the services' lifetime while the pages still exist; only
    // then are the members destroyed.
    ~QmlAppCore() override;

    // The one core of the process, which the QML singleton hands out.
    static QmlAppCore *instance();
    // Stores the pointer without taking ownership. It must be set before QML asks for the
    // singleton, as create() aborts the program without it.
    static void setInstance(QmlAppCore *core);
    // Also aborts when the core and the engine live on different threads. The core stays under C++
    // ownership, so the engine does not delete it.
    static QmlAppCore *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    QmlAppEnv *qmlEnv() { return &m_qmlEnv; }
    LocalSyncDBService *localSyncDBService() { return &localSyncDbService; }
    UserAccessService *userAccess() { return &userAccessService; }
    BusinessAccessService *businessAccess() { return &businessAccessService; }
    DBService *database() { return &dbService; }
    AuthPage *authPage() { return &m_authPage; }
    ShiftPage *shiftPage() { return &m_shiftPage; }
    OrderPage *orderPage() { return &m_orderPage; }
    MenuPage *menuPage() { return &m_menuPage; }
    ClientPage *clientPage() { return &m_clientPage; }
    SettingsPage *settingsPage() { return &m_settingsPage; }
    DivideOrderPage *divideOrderPage() { return &m_divideOrderPage; }
    QObject *rootObject() const { return m_root; }

signals:
    void userAccessServiceChanged();
    void businessAccessServiceChanged();

public slots:
    void cancelLogIn();
    // The callback gets no arguments on success, a message and a description for an AppException,
    // and one message for any other exception. A cancelled action does not call it.
    void runAction(QString name, QJsonObject args = QJsonObject(), QJSValue cb = QJSValue());
    void mainCompleted(QObject *main);

protected:
    void runLogService() override;
    // Does nothing without a paired user.
    void runSync() override;
    void runLocalSync() override;

private:
    // Members are built in this order: the pages take the QML environment and the page services in
    // their constructors, so both must come first.
    QmlAppEnv m_qmlEnv;
    PageServices m_pageServices;
    AuthPage m_authPage;
    ShiftPage m_shiftPage;
    OrderPage m_orderPage;
    MenuPage m_menuPage;
    ClientPage m_clientPage;
    SettingsPage m_settingsPage;
    DivideOrderPage m_divideOrderPage;
    QObject *m_root = nullptr;
    // Holds the addresses of the page members and is handed to each action; the settings page is
    // not among them.
    Pages m_pages;
};
