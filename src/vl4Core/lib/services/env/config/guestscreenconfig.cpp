/*
 * Holds the list of client fields with a visible and a required flag each, and converts it to and
 * from JSON. The two constructors start from different lists: the default one fills in the
 * built-in names, the JSON one takes just what the document lists. The order of the list is kept
 * in both directions, so toJson output reads back as the same record.
 */
#include "services/env/config/guestscreenconfig.h"

#include "services/env/config/configfields.h"

#include <QJsonArray>

using namespace ConfigFields;

GuestScreenConfig::GuestScreenConfig()
{
    // Until the point says otherwise every client field is shown, none required.
    static const char* const names[] = {"lastname", "firstname", "patronymic", "phone_number", "email",
                                        "date_birth", "is_male", "card_number", "discount", "bonus_balance",
                                        "total_spent", "comment", "is_active"};
    // Each name becomes an entry with is_visible true and is_required false, for example "email",
    // true, false.
    for (const char* name : names)
        fields.append(Field{QString::fromLatin1(name), true, false});
}

GuestScreenConfig::GuestScreenConfig(const QJsonObject& json)
{
    // A stored document starts from no fields: one without "fields" hides them all.
    for (const QJsonValue& element : readArray(json, QStringLiteral("fields"))) {
        const QJsonObject field = element.toObject();
        // An entry that gives only a name is visible and optional, the same defaults as in Field.
        fields.append(Field{readString(field, QStringLiteral("name")),
                            readBool(field, QStringLiteral("is_visible"), true),
                            readBool(field, QStringLiteral("is_required"), false)});
    }
}

QString GuestScreenConfig::key() const
{
    return QStringLiteral("guest-screen-config");
}

QJsonObject GuestScreenConfig::toJson() const
{
    QJsonArray array;
    for (const Field& field : fields)
        array.append(QJsonObject{{QStringLiteral("name"), field.name},
                                 {QStringLiteral("is_visible"), field.is_visible},
                                 {QStringLiteral("is_required"), field.is_required}});
    return QJsonObject{{QStringLiteral("fields"), array}};
}
