#pragma once

#include "pages/menu/models/receiptitemviewmodel.h"
#include "pages/order/models/orderviewmodel.h"
#include "services/env/tableset.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

class AppEnv;
class LogicService;

// What the views show of the environment, as notifying properties: the domain and pairing, the
// flags, the shifts, the selected order with its table, hall and client, and the signed-in user.
// The values are copied from the environment and refreshed when it announces a change; every
// property is written and announced on the GUI thread only, whichever thread changed the source.
class QmlAppEnv : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString domain READ domain WRITE setDomain NOTIFY domainChanged)
    Q_PROPERTY(QVariantMap waiterPairing READ waiterPairing WRITE setWaiterPairing NOTIFY waiterPairingChanged)
    Q_PROPERTY(qint64 lastUpdate READ lastUpdate WRITE setLastUpdate NOTIFY lastUpdateChanged)
    Q_PROPERTY(bool isOnline READ isOnline WRITE setIsOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(bool useMock READ useMock WRITE setUseMock NOTIFY useMockChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(QString paymentSchema READ paymentSchema WRITE setPaymentSchema NOTIFY paymentSchemaChanged)
    Q_PROPERTY(QString personalShiftUuid READ personalShiftUuid WRITE setPersonalShiftUuid NOTIFY personalShiftUuidChanged)
    Q_PROPERTY(QString generalShiftUuid READ generalShiftUuid WRITE setGeneralShiftUuid NOTIFY generalShiftUuidChanged)
    Q_PROPERTY(bool generalShiftIsOpened READ generalShiftIsOpened WRITE setGeneralShiftIsOpened NOTIFY generalShiftIsOpenedChanged)
    Q_PROPERTY(bool generalShiftIsFiscal READ generalShiftIsFiscal WRITE setGeneralShiftIsFiscal NOTIFY generalShiftIsFiscalChanged)
    Q_PROPERTY(QString orderStatusTitle READ orderStatusTitle WRITE setOrderStatusTitle NOTIFY orderStatusTitleChanged)
    Q_PROPERTY(QString orderStatusColor READ orderStatusColor WRITE setOrderStatusColor NOTIFY orderStatusColorChanged)
    Q_PROPERTY(QString orderUuid READ orderUuid WRITE setOrderUuid NOTIFY orderUuidChanged)
    Q_PROPERTY(QString orderNumber READ orderNumber WRITE setOrderNumber NOTIFY orderNumberChanged)
    Q_PROPERTY(QString orderComment READ orderComment WRITE setOrderComment NOTIFY orderCommentChanged)
    Q_PROPERTY(int orderCreatedBy READ orderCreatedBy WRITE setOrderCreatedBy NOTIFY orderCreatedByChanged)
    Q_PROPERTY(bool orderIsPaid READ orderIsPaid WRITE setOrderIsPaid NOTIFY orderIsPaidChanged)
    Q_PROPERTY(QString hallName READ hallName WRITE setHallName NOTIFY hallNameChanged)
    Q_PROPERTY(QString tableUuid READ tableUuid WRITE setTableUuid NOTIFY tableUuidChanged)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY tableNameChanged)
    Q_PROPERTY(QString clientUuid READ clientUuid WRITE setClientUuid NOTIFY clientUuidChanged)
    Q_PROPERTY(QString clientFirstname READ clientFirstname WRITE setClientFirstname NOTIFY clientFirstnameChanged)
    Q_PROPERTY(QString clientLastname READ clientLastname WRITE setClientLastname NOTIFY clientLastnameChanged)
    Q_PROPERTY(QString clientPatronymic READ clientPatronymic WRITE setClientPatronymic NOTIFY clientPatronymicChanged)
    Q_PROPERTY(QString clientPhoneNumber READ clientPhoneNumber WRITE setClientPhoneNumber NOTIFY clientPhoneNumberChanged)
    Q_PROPERTY(QString clientMail READ clientMail WRITE setClientMail NOTIFY clientMailChanged)
    Q_PROPERTY(int clientBonusBalance READ clientBonusBalance WRITE setClientBonusBalance NOTIFY clientBonusBalanceChanged)
    Q_PROPERTY(QString clientBonusProgramm READ clientBonusProgramm WRITE setClientBonusProgramm NOTIFY clientBonusProgrammChanged)
    Q_PROPERTY(QString userRoleName READ userRoleName WRITE setUserRoleName NOTIFY userRoleNameChanged)
    Q_PROPERTY(QString userFirstname READ userFirstname WRITE setUserFirstname NOTIFY userFirstnameChanged)
    Q_PROPERTY(QString userLastname READ userLastname WRITE setUserLastname NOTIFY userLastnameChanged)
    Q_PROPERTY(bool isWinterDesign READ isWinterDesign NOTIFY isWinterDesignChanged)
public:
    QmlAppEnv(AppEnv *env, LogicService *logic, QObject *parent = nullptr);
    ~QmlAppEnv() override;

    OrderViewModel *orderViewModel() { return &m_orderViewModel; }
    ReceiptItemViewModel *receiptItemViewModel() { return &m_receiptItemViewModel; }

    QString domain() const { return m_domain; }
    QVariantMap waiterPairing() const { return m_waiterPairing; }
    qint64 lastUpdate() const { return m_lastUpdate; }
    bool isOnline() const { return m_isOnline; }
    bool useMock() const { return m_useMock; }
    QString currency() const { return m_currency; }
    QString paymentSchema() const { return m_paymentSchema; }
    QString personalShiftUuid() const { return m_personalShiftUuid; }
    QString generalShiftUuid() const { return m_generalShiftUuid; }
    bool generalShiftIsOpened() const { return m_generalShiftIsOpened; }
    bool generalShiftIsFiscal() const { return m_generalShiftIsFiscal; }
    QString orderStatusTitle() const { return m_orderStatusTitle; }
    QString orderStatusColor() const { return m_orderStatusColor; }
    QString orderUuid() const { return m_orderUuid; }
    QString orderNumber() const { return m_orderNumber; }
    QString orderComment() const { return m_orderComment; }
    int orderCreatedBy() const { return m_orderCreatedBy; }
    bool orderIsPaid() const { return m_orderIsPaid; }
    QString hallName() const { return m_hallName; }
    QString tableUuid() const { return m_tableUuid; }
    QString tableName() const { return m_tableName; }
    QString clientUuid() const { return m_clientUuid; }
    QString clientFirstname() const { return m_clientFirstname; }
    QString clientLastname() const { return m_clientLastname; }
    QString clientPatronymic() const { return m_clientPatronymic; }
    QString clientPhoneNumber() const { return m_clientPhoneNumber; }
    QString clientMail() const { return m_clientMail; }
    int clientBonusBalance() const { return m_clientBonusBalance; }
    QString clientBonusProgramm() const { return m_clientBonusProgramm; }
    QString userRoleName() const { return m_userRoleName; }
    QString userFirstname() const { return m_userFirstname; }
    QString userLastname() const { return m_userLastname; }
    bool isWinterDesign() const { return m_isWinterDesign; }

    void setDomain(const QString &value);
    void setWaiterPairing(const QVariantMap &value);
    void setLastUpdate(qint64 value);
    void setIsOnline(bool value);
    void setUseMock(bool value);
    void setCurrency(const QString &value);
    void setPaymentSchema(const QString &value);
    void setPersonalShiftUuid(const QString &value);
    void setGeneralShiftUuid(const QString &value);
    void setGeneralShiftIsOpened(bool value);
    void setGeneralShiftIsFiscal(bool value);
    void setOrderStatusTitle(const QString &value);
    void setOrderStatusColor(const QString &value);
    void setOrderUuid(const QString &value);
    void setOrderNumber(const QString &value);
    void setOrderComment(const QString &value);
    void setOrderCreatedBy(int value);
    void setOrderIsPaid(bool value);
    void setHallName(const QString &value);
    void setTableUuid(const QString &value);
    void setTableName(const QString &value);
    void setClientUuid(const QString &value);
    void setClientFirstname(const QString &value);
    void setClientLastname(const QString &value);
    void setClientPatronymic(const QString &value);
    void setClientPhoneNumber(const QString &value);
    void setClientMail(const QString &value);
    void setClientBonusBalance(int value);
    void setClientBonusProgramm(const QString &value);
    void setUserRoleName(const QString &value);
    void setUserFirstname(const QString &value);
    void setUserLastname(const QString &value);

signals:
    void domainChanged();
    void waiterPairingChanged();
    void lastUpdateChanged();
    void isOnlineChanged();
    void useMockChanged();
    void currencyChanged();
    void paymentSchemaChanged();
    void personalShiftUuidChanged();
    void generalShiftUuidChanged();
    void generalShiftIsOpenedChanged();
    void generalShiftIsFiscalChanged();
    void orderStatusTitleChanged();
    void orderStatusColorChanged();
    void orderUuidChanged();
    void orderNumberChanged();
    void orderCommentChanged();
    void orderCreatedByChanged();
    void orderIsPaidChanged();
    void hallNameChanged();
    void tableUuidChanged();
    void tableNameChanged();
    void clientUuidChanged();
    void clientFirstnameChanged();
    void clientLastnameChanged();
    void clientPatronymicChanged();
    void clientPhoneNumberChanged();
    void clientMailChanged();
    void clientBonusBalanceChanged();
    void clientBonusProgrammChanged();
    void userRoleNameChanged();
    void userFirstnameChanged();
    void userLastnameChanged();
    void isWinterDesignChanged();

public slots:
    void selectOrder();

private slots:
    void invalidateShift();
    void invalidatePersonalShift();
    void invalidateOrder();
    void invalidateClient();
    void invalidateUser();
    void invalidateHallTable();

private:
    void onTablesChanged(const TableSet &tables);
    void subscribe();

    QString m_domain;
    QVariantMap m_waiterPairing;
    qint64 m_lastUpdate = 0;
    bool m_isOnline = false;
    bool m_useMock = false;
    QString m_currency;
    QString m_paymentSchema;
    QString m_personalShiftUuid;
    QString m_generalShiftUuid;
    bool m_generalShiftIsOpened = false;
    bool m_generalShiftIsFiscal = false;
    QString m_orderStatusTitle;
    QString m_orderStatusColor;
    QString m_orderUuid;
    QString m_orderNumber;
    QString m_orderComment;
    int m_orderCreatedBy = 0;
    bool m_orderIsPaid = false;
    QString m_hallName;
    QString m_tableUuid;
    QString m_tableName;
    // The selected order's table while the table model does not hold it (not loaded yet, or arriving
    // from the hub after the order): shown as no table until a reload of the model brings it.
    QString m_unresolvedTableUuid;
    QString m_clientUuid;
    QString m_clientFirstname;
    QString m_clientLastname;
    QString m_clientPatronymic;
    QString m_clientPhoneNumber;
    QString m_clientMail;
    int m_clientBonusBalance = 0;
    QString m_clientBonusProgramm;
    QString m_userRoleName;
    QString m_userFirstname;
    QString m_userLastname;
    bool m_isWinterDesign = false;

    AppEnv *m_env;
    LogicService *m_logic;
    OrderViewModel m_orderViewModel;
    ReceiptItemViewModel m_receiptItemViewModel;
};
