/*
 * Turns the kit's script tables into hashes and plain members that buttons can query cheaply, with
 * one instance shared by all buttons of an engine. The constructor finds the two singletons,
 * connects their change signals to read() and then calls read() once itself, so lookups work as
 * soon as of() returns. Each read() rebuilds every value before it emits changed(), so a listener
 * never sees a mix of old and new rows.
 */
#include "imagebuttonlooks.h"
#include "kitlooksupport.h"

#include <QJSValue>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QVariant>

namespace {

// A table property as plain values: the kit's tables are script objects and arrays.
QVariant plain(const QVariant &value)
{
    // A wrapped script value becomes nested maps and lists here, which is the form read() takes
    // apart with toMap() and toList().
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

QVariant readProperty(QObject *object, const char *name)
{
    return object ? plain(object->property(name)) : QVariant();
}

} // namespace

ImageButtonLooks *ImageButtonLooks::of(QQmlContext *buttonContext)
{
    QQmlEngine *engine = buttonContext ? buttonContext->engine() : nullptr;
    if (!engine)
        return nullptr;
    // The constructor makes the engine the parent, so this search among direct children finds the
    // instance made by an earlier button.
    if (auto *looks = engine->findChild<ImageButtonLooks *>(QString(), Qt::FindDirectChildrenOnly))
        return looks;
    return new ImageButtonLooks(engine, buttonContext);
}

ImageButtonLooks::ImageButtonLooks(QQmlEngine *engine, QQmlContext *buttonContext)
    : QObject(engine)
    , m_styles(KitLookSupport::singleton(buttonContext, QStringLiteral("KitStyles")))
    , m_theme(KitLookSupport::singleton(buttonContext, QStringLiteral("Theme")))
{
    // The tables are rebuilt as a whole when a scale or the theme changes; the effects switch is
    // the theme's own.
    for (const char *table : {"imageButtonSizes", "imageButtonTypes", "imageButtonDefaults"})
        KitLookSupport::follow(m_styles, table, this, "read()");
    KitLookSupport::follow(m_theme, "isEnabledEffects", this, "read()");
    read();
}

const ImageButtonLooks::Size *ImageButtonLooks::size(const QString &name) const
{
    // The pointer returned leads into the hash, which read() clears, so use it at once and don't
    // keep it across changed().
    const auto row = m_sizes.constFind(name);
    return row == m_sizes.cend() ? nullptr : &*row;
}

const ImageButtonLooks::Type *ImageButtonLooks::type(const QString &name) const
{
    const auto row = m_types.constFind(name);
    return row == m_types.cend() ? nullptr : &*row;
}

void ImageButtonLooks::read()
{
    // A name is in a table only as the table's own key, never as a name every script object has.
    m_sizes.clear();
    const QVariantMap sizes = readProperty(m_styles, "imageButtonSizes").toMap();
    for (auto row = sizes.cbegin(); row != sizes.cend(); ++row) {
        const QVariantList values = row.value().toList();
        // A shorter row is skipped, and its name then counts as unknown.
        if (values.size() >= 2)
            m_sizes.insert(row.key(), Size{values.at(0).toReal(), values.at(1).toReal()});
    }

    m_types.clear();
    const QVariantMap types = readProperty(m_styles, "imageButtonTypes").toMap();
    for (auto row = types.cbegin(); row != types.cend(); ++row) {
        const QVariantList values = row.value().toList();
        if (values.size() < 3)
            continue;
        Type type{values.at(0).value<QColor>(), values.at(1).value<QColor>(), values.at(2).value<QColor>(), {}};
        // Without a fourth value the tint stays empty, which marks the type as not tinted.
        if (values.size() > 3)
            type.tint = values.at(3).value<QColor>();
        m_types.insert(row.key(), type);
    }

    const QVariantList defaults = readProperty(m_styles, "imageButtonDefaults").toList();
    for (int slot = 0; slot < DefaultColourCount; ++slot)
        m_defaults[slot] = slot < defaults.size() ? defaults.at(slot).value<QColor>() : QColor();
    // The five colours take indexes 0 to 4, so the badge offsets are at 5 and 6.
    m_badgeRight = defaults.size() > DefaultColourCount ? defaults.at(DefaultColourCount).toReal() : 0;
    m_badgeAbove = defaults.size() > DefaultColourCount + 1 ? defaults.at(DefaultColourCount + 1).toReal() : 0;

    m_effects = readProperty(m_theme, "isEnabledEffects").toBool();
    // Must come after the sizes are refilled; without an "m" row the side is 0.
    const Size *middle = size(QStringLiteral("m"));
    m_middleSide = middle ? middle->side : 0;
    emit changed();
}
