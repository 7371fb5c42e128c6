#include "clientpage.h"

#include "services/env/appenv.h"
#include "services/useraccess/emailaddress.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QStringList clientFields = {
    QStringLiteral("lastname"),     QStringLiteral("firstname"),  QStringLiteral("patronymic"),
    QStringLiteral("phone_number"), QStringLiteral("email"),      QStringLiteral("date_birth"),
    QStringLiteral("is_male"),      QStringLiteral("card_number"), QStringLiteral("discount"),
    QStringLiteral("bonus_balance"), QStringLiteral("total_spent"), QStringLiteral("comment"),
    QStringLiteral("is_active"),
};
const QStringList formFields = clientFields.mid(0, 9);
// A guest can be found by these; a form showing none of them is of no use.
const QStringList identifyingFields = {QStringLiteral("lastname"),     QStringLiteral("firstname"),
                                       QStringLiteral("patronymic"),   QStringLiteral("phone_number"),
                                       QStringLiteral("email"),        QStringLiteral("card_number")};
const QStringList cardFields = {QStringLiteral("phone_number"), QStringLiteral("email"),
                                QStringLiteral("card_number"), QStringLiteral("date_birth"),
                                QStringLiteral("is_male")};
const QString commentField = QStringLiteral("comment");

bool isVisible(const GuestScreenConfig &config, const QString &name)
{
    for (const GuestScreenConfig::Field &field : config.fields)
        if (field.name == name && field.is_visible)
            return true;
    return false;
}

bool isRequired(const GuestScreenConfig &config, const QString &name)
{
    for (const GuestScreenConfig::Field &field : config.fields)
        if (field.name == name && field.is_visible && field.is_required)
            return true;
    return false;
}

bool formAvailable(const GuestScreenConfig &config)
{
    for (const QString &name : identifyingFields)
        if (isVisible(config, name))
            return true;
    return false;
}

// The flag is a file of the kit's flag folder named after the country code; a code that is not a
// plain name finds no flag rather than another file.
QString flagFile(const QString &country)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9-]+$"));
    return QStringLiteral("%1.svg").arg(plainName.match(country).hasMatch() ? country : QString());
}

} // namespace

ClientPage::ClientPage(AppEnv *env, PageServices services, QObject *parent)
    : IPage(env, services, parent), m_clientViewModel(env)
{
    connect(pageLock(), &PageLock::heldChanged, this, &ClientPage::pageEnabledChanged);
    m_filterClientModel.setSourceModel(&m_clientViewModel);
    if (env) {
        connect(&env->order, &PrivateEnvVariable::changed, this, &ClientPage::orderClientUuidChanged);
        connect(&env->guestScreenConfig, &PrivateEnvVariable::changed, this, &ClientPage::announceGuestSettings);
        connect(&env->commonConfig, &PrivateEnvVariable::changed, this,
                [this]() { loadPhoneCountries(this->env->commonConfig.get()); });
    }
    m_clientViewModel.update();
}

ClientPage::~ClientPage() = default;

void ClientPage::announceGuestSettings()
{
    emit guestFieldsChanged();
    emit isGuestCommentVisibleChanged();
    emit isGuestCommentRequiredChanged();
    emit isGuestFormAvailableChanged();
    emit guestFieldVisibilityChanged();
    emit guestCardFieldsChanged();
}

QString ClientPage::orderClientUuid() const
{
    return env ? env->order.get().client_uuid() : QString();
}

void ClientPage::setPageEnabled(bool enabled)
{
    pageLock()->setHeld(!enabled);
}

QVariantList ClientPage::guestFields() const
{
    const GuestScreenConfig config = env->guestScreenConfig.get();
    QVariantList fields;
    if (!formAvailable(config))
        return fields;
    for (const GuestScreenConfig::Field &field : config.fields) {
        if (!field.is_visible || !formFields.contains(field.name))
            continue;
        fields.append(QVariantMap{{QStringLiteral("name"), field.name},
                                  {QStringLiteral("isRequired"), isRequired(config, field.name)}});
    }
    return fields;
}

bool ClientPage::isGuestCommentVisible() const
{
    const GuestScreenConfig config = env->guestScreenConfig.get();
    return formAvailable(config) && isVisible(config, commentField);
}

bool ClientPage::isGuestCommentRequired() const
{
    return isRequired(env->guestScreenConfig.get(), commentField);
}

bool ClientPage::isGuestFormAvailable() const
{
    return formAvailable(env->guestScreenConfig.get());
}

QVariantMap ClientPage::guestFieldVisibility() const
{
    const GuestScreenConfig config = env->guestScreenConfig.get();
    QVariantMap visibility;
    for (const QString &name : clientFields)
        visibility.insert(name, isVisible(config, name));
    return visibility;
}

QStringList ClientPage::guestCardFields() const
{
    QStringList names;
    for (const GuestScreenConfig::Field &field : env->guestScreenConfig.get().fields)
        if (field.is_visible && cardFields.contains(field.name))
            names.append(field.name);
    return names;
}

bool ClientPage::isValidEmail(QString email) const
{
    return isValidEmailAddress(email.trimmed());
}

void ClientPage::loadPhoneCountries(const CommonConfig &config)
{
    QJsonArray countries;
    for (const QJsonValue &value : config.available_phone_countries) {
        const QJsonObject country = value.toObject();
        countries.append(QJsonObject{{QStringLiteral("code"), country.value(QStringLiteral("code")).toString()},
                                     {QStringLiteral("country"), country.value(QStringLiteral("title")).toString()},
                                     {QStringLiteral("flag"), flagFile(country.value(QStringLiteral("country")).toString())}});
    }
    m_phoneCountries = countries;
    emit phoneCountriesChanged();
}

void ClientPage::enabled()
{
    setPageEnabled(true);
    loadPhoneCountries(env->commonConfig.get());
    m_clientViewModel.setActive(true);
    m_bonusProgramModel.update();
}

void ClientPage::disabled()
{
    pageLock()->leave();
    m_clientViewModel.setActive(false);
}
