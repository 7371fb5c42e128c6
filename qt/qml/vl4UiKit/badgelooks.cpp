#include "badgelooks.h"
#include "kitlooksupport.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QVariant>

#include <cmath>

namespace {

// A table property as the script value it holds: the kit's tables are script objects and arrays.
QJSValue scriptTable(QQmlEngine *engine, QObject *object, const char *name)
{
    if (!object)
        return QJSValue();
    const QVariant value = object->property(name);
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>();
    return engine->toScriptValue(value);
}

// A length as Math.round gives it.
int roundedLength(const QJSValue &value)
{
    return QJSValue(std::floor(value.toNumber() + 0.5)).toInt();
}

} // namespace

BadgeLooks *BadgeLooks::of(QQmlContext *badgeContext)
{
    QQmlEngine *engine = badgeContext ? badgeContext->engine() : nullptr;
    if (!engine)
        return nullptr;
    if (auto *looks = engine->findChild<BadgeLooks *>(QString(), Qt::FindDirectChildrenOnly))
        return looks;
    return new BadgeLooks(engine, badgeContext);
}

BadgeLooks::BadgeLooks(QQmlEngine *engine, QQmlContext *badgeContext)
    : QObject(engine)
    , m_styles(KitLookSupport::singleton(badgeContext, QStringLiteral("KitStyles")))
    , m_fonts(KitLookSupport::singleton(badgeContext, QStringLiteral("KitFonts")))
{
    // The tables are rebuilt as a whole when a scale or the theme changes.
    for (const char *table : {"badgeSizes", "badgeTypes", "badgeDefaults"})
        KitLookSupport::follow(m_styles, table, this, "read()");
    KitLookSupport::follow(m_fonts, "onest", this, "read()");
    if (m_styles)
        m_iconComponent = m_styles->property("badgeIcon").value<QQmlComponent *>();
    read();
}

const BadgeLooks::Size *BadgeLooks::size(const QString &name) const
{
    const auto row = m_sizes.constFind(name);
    return row == m_sizes.cend() ? nullptr : &*row;
}

const BadgeLooks::Type *BadgeLooks::type(const QString &name) const
{
    const auto row = m_types.constFind(name);
    return row == m_types.cend() ? nullptr : &*row;
}

QJSValue BadgeLooks::sizeRow(const QString &name) const
{
    const QJSValue row = m_sizeTable.property(name);
    return row.isArray() ? row : QJSValue(QJSValue::NullValue);
}

QJSValue BadgeLooks::typeRow(const QString &name) const
{
    const QJSValue row = m_typeTable.property(name);
    return row.isArray() ? row : QJSValue(QJSValue::NullValue);
}

void BadgeLooks::read()
{
    QQmlEngine *engine = qobject_cast<QQmlEngine *>(parent());
    m_sizeTable = scriptTable(engine, m_styles, "badgeSizes");
    m_typeTable = scriptTable(engine, m_styles, "badgeTypes");

    // A name is in a table only as an array under the table's own key, never as a name every
    // script object has.
    m_sizes.clear();
    const QVariantMap sizes = m_sizeTable.toVariant().toMap();
    for (auto name = sizes.cbegin(); name != sizes.cend(); ++name) {
        const QJSValue row = m_sizeTable.property(name.key());
        if (!row.isArray())
            continue;
        m_sizes.insert(name.key(), Size{row.property(0).toNumber(), roundedLength(row.property(1)),
                                        roundedLength(row.property(2)), roundedLength(row.property(3)),
                                        roundedLength(row.property(4))});
    }

    m_types.clear();
    const QVariantMap types = m_typeTable.toVariant().toMap();
    for (auto name = types.cbegin(); name != types.cend(); ++name) {
        const QJSValue row = m_typeTable.property(name.key());
        if (!row.isArray())
            continue;
        m_types.insert(name.key(), Type{row.property(0).toVariant().value<QColor>(),
                                        row.property(1).toVariant().value<QColor>()});
    }

    // iconSize, margin, pixelSize, spacing, text colour: the sizes as an int property takes a
    // number, dropping the fraction.
    const QJSValue defaults = scriptTable(engine, m_styles, "badgeDefaults");
    m_defaults = Size{0, defaults.property(0).toInt(), defaults.property(1).toInt(), defaults.property(2).toInt(),
                      defaults.property(3).toInt()};
    m_defaultText = defaults.property(4).toVariant().value<QColor>();

    m_fontFamily = m_fonts ? m_fonts->property("onest").toString() : QString();
    emit changed();
}
