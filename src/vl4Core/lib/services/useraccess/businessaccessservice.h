/*
 * Gives one answer type, BusinessRuleResult, to two kinds of caller. The method check takes a rule
 * number with an optional QVariant and returns the result itself, while the slots take an action
 * name and either get a QJSValue callback or return a plain bool, which has no room for the
 * refusal text. The private rule methods that need a subject take it as a uuid, a Client or the
 * QVariant argument.
 */
#pragma once

#include "appcore/iservice.h"
#include "services/useraccess/businessruleresult.h"
#include "services/useraccess/guestfieldentry.h"

#include <QHash>
#include <QJSValue>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

// Forward declarations are enough because these types appear here only as pointers, references or
// a return type; a source that calls resolveOrder needs the full Order.
class AppEnv;
class Client;
class ICodeCheckService;
class LogicService;
class Order;
class ReceiptItem;

// Whether the state of shifts, orders, receipts, discounts and clients lets an
// operation go on, and if not, the words the user is told.
class BusinessAccessService : public IService
{
    Q_OBJECT
public:
    // The first three arguments are kept as plain pointers and the class declares no destructor to
    // delete them, so they must stay valid while the service uses them.
    BusinessAccessService(AppEnv* env, LogicService* logic, ICodeCheckService* codeCheck, QObject* parent = nullptr);

    // Evaluates rule `code` (0 to 18) on the calling thread. A failing query
    // leaves as its DBException.
    BusinessRuleResult check(int code, const QVariant& argument = QVariant()) const;

    bool isValidPhoneNumber(const QString& text) const;
    bool isPhonePrefixOnly(const QString& text) const;

    // The six fields by which a guest can be found.
    static QStringList guestFormFieldNames();

public slots:
    void run() override;
    void stop() override;
    void can(QString action, QJSValue callback);
    bool accessTo(QString action);

private:
    BusinessRuleResult evaluate(int code, const QVariant& argument) const;
    // Not const, unlike evaluate and the rule methods, so the const check cannot call it.
    BusinessRuleResult checkByName(const QString& action);

    BusinessRuleResult openShift() const;
    BusinessRuleResult closeShift() const;
    BusinessRuleResult createTransaction(const QVariant& argument) const;
    BusinessRuleResult openPersonalShift() const;
    BusinessRuleResult closePersonalShift() const;
    BusinessRuleResult removeOrder(const QString& uuid) const;
    BusinessRuleResult editOrder(const QString& uuid) const;
    BusinessRuleResult printedPredcheck(const QString& uuid) const;
    BusinessRuleResult editAfterCorrection(const QString& uuid) const;
    BusinessRuleResult createOrder() const;
    BusinessRuleResult payOrder() const;
    BusinessRuleResult saveGuest(const Client& client) const;
    BusinessRuleResult undoDiscountReceipt() const;
    BusinessRuleResult undoDiscountItem(const QString& uuid) const;
    BusinessRuleResult needDeletedReason(const QVariant& argument) const;
    BusinessRuleResult applyReadyDiscount(const QVariant& argument) const;
    BusinessRuleResult receiptsUntouched(const QString& uuid) const;
    BusinessRuleResult generalShiftOpen() const;
    BusinessRuleResult divideOrder(const QString& uuid) const;

    Order resolveOrder(const QString& uuid) const;
    BusinessRuleResult scanSaleReceipts(const QString& orderUuid) const;
    QPair<bool, QString> checkMarkcodeStatuses(const ReceiptItem& item, const QString& mode) const;
    QList<GuestFieldEntry> guestFieldEntries(const Client& client) const;

    BusinessRuleResult refuse(const char* text) const;
    // A default BusinessRuleResult is a refusal with an empty message, so permission has to be set
    // explicitly.
    static BusinessRuleResult allow();

    AppEnv* m_env;
    LogicService* m_logic;
    ICodeCheckService* m_codeCheck;
    QHash<QString, int> m_names;
};
