#include "flows/createclientflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "models/entity/client.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QDate>
#include <QDebug>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QtConcurrent>

VL4_REGISTER_FLOW("create_client", CreateClientFlow)

namespace {

constexpr int guestFormRule = 11;

struct Names
{
    QString lastname;
    QString firstname;
    QString patronymic;
};

// "fullname", when given, is read as last name, first name and patronymic in that order;
// a single word is the first name alone.
Names namesFrom(const QJsonObject &args)
{
    Names names{args.value(QStringLiteral("lastname")).toString().trimmed(),
                args.value(QStringLiteral("firstname")).toString().trimmed(),
                args.value(QStringLiteral("patronymic")).toString().trimmed()};
    if (!args.contains(QStringLiteral("fullname")))
        return names;

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = args.value(QStringLiteral("fullname"))
                                  .toString()
                                  .trimmed()
                                  .split(blanks, Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        names.lastname = words.at(0);
        names.firstname = words.at(1);
        names.patronymic = words.size() >= 3 ? words.at(2) : QString();
    } else {
        names.firstname = words.value(0);
    }
    return names;
}

} // namespace

CreateClientFlow::CreateClientFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("create_client_flow"))
    , m_args(args)
{
}

QFuture<QList<QJSValue>> CreateClientFlow::run()
{
    return QtConcurrent::run([this] { return save(); });
}

QList<QJSValue> CreateClientFlow::save()
{
    try {
        TransactionGuard transaction;

        const Names names = namesFrom(m_args);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString uuid = m_args.value(QStringLiteral("uuid")).toString();
        const bool isNew = uuid.isEmpty();

        Client client;
        if (isNew) {
            client.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
            client.setId(0);
            client.setCreatedAt(now);
        } else {
            client = logicService->clientLogic(uuid).client().result();
            // Writing the empty record would store a guest without identity.
            if (!client.isValid())
                throw TextException(tr("Невозможно сохранить"), tr("Гость не найден"));
        }
        client.setUpdatedAt(now);

        QSet<QString> visible;
        for (const GuestScreenConfig::Field &field : appEnv->guestScreenConfig.get().fields)
            if (field.is_visible)
                visible.insert(field.name);
        if (visible.contains(QStringLiteral("firstname")))
            client.setFirstname(names.firstname);
        if (visible.contains(QStringLiteral("lastname")))
            client.setLastname(names.lastname);
        if (visible.contains(QStringLiteral("patronymic")))
            client.setPatronymic(names.patronymic);
        if (visible.contains(QStringLiteral("phone_number")))
            client.setPhoneNumber(m_args.value(QStringLiteral("phone")).toString());
        if (visible.contains(QStringLiteral("date_birth")))
            client.setDateBirth(m_args.value(QStringLiteral("bornDate")).toString());
        if (visible.contains(QStringLiteral("is_male")))
            client.setIsMale(m_args.value(QStringLiteral("isMale")).toBool(false));
        if (visible.contains(QStringLiteral("email")))
            client.setEmail(m_args.value(QStringLiteral("email")).toString().trimmed());
        if (visible.contains(QStringLiteral("card_number")))
            client.setCardNumber(m_args.value(QStringLiteral("cardNumber")).toString());
        if (visible.contains(QStringLiteral("comment")))
            client.setComment(m_args.value(QStringLiteral("comment")).toString());
        if (visible.contains(QStringLiteral("discount")))
            client.setDiscountId(m_args.value(QStringLiteral("discountId")).toInt(0));

        const BusinessRuleResult rule = qobject_cast<BusinessAccessService *>(businessAccessService)
                                             ->check(guestFormRule, QVariant::fromValue(client));
        if (!rule.allowed)
            throw TextException(tr("Невозможно создать"), rule.message);

        // A bonus programme welcomes a new guest, and adds its birthday bonus when the date
        // of birth falls in the programme's window around today.
        if (isNew && client.discount_id() != 0) {
            const Discount discount = logicService->discountLogic(client.discount_id()).discount().result();
            int bonus = discount.welcome_bonus;
            const QDate born = QDate::fromString(client.date_birth(), QStringLiteral("yyyy-MM-dd"));
            const QDate today = QDate::currentDate();
            if (born.isValid() && discount.birthday_bonus != 0
                && born >= today.addDays(-discount.birthday_before_days)
                && born <= today.addDays(discount.birthday_after_days))
                bonus += discount.birthday_bonus;
            client.setBonusBalance(bonus);
        }

        EntityRepo::insert(client).waitForFinished();
        appEnv->syncModel.insert(client).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, TableSet{QStringLiteral("client")});
        return {};
    } catch (const AppException &e) {
        // The transaction has been rolled back when its guard left the scope.
        QString text;
        QDebug(&text).nospace() << "[FLOW][CREATECLIENT] status=error msg=" << e.message()
                                << " desc=" << e.description();
        writeLog(text, QStringLiteral(__FILE__),
                 QStringLiteral("CreateClientFlow::run::<lambda_1>::operator ()"), __LINE__,
                 LogLevel::Warning);
        return {QJSValue(e.message()), QJSValue(e.description())};
    }
}
