#include "badgelayout.h"

#include "badgelooks.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>

namespace {

// Where a centre anchor puts an item's centre line: an odd whole height is split with the larger
// half above.
qreal centreLine(qreal height)
{
    return int(height) % 2 ? (height + 1) / 2 : height / 2;
}

// A property of the plate (a Rectangle) or of the text, looked up by name once for every badge.
QMetaProperty propertyOf(const QObject *object, const char *name)
{
    const QMetaObject *meta = object->metaObject();
    return meta->property(meta->indexOfProperty(name));
}

QMetaProperty fillProperty(const QObject *badge)
{
    static const QMetaProperty fill = propertyOf(badge, "color");
    return fill;
}

// The badge's fill, read and written through the plate's own property.
QColor fillOf(const QQuickItem *badge)
{
    return fillProperty(badge).read(badge).value<QColor>();
}

} // namespace

BadgeLayout::BadgeLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

BadgeLayout::~BadgeLayout() = default;

void BadgeLayout::componentComplete()
{
    QQuickItem::componentComplete();
    m_badge = parentItem();
    for (QQuickItem *child : childItems()) {
        const QString name = child->objectName();
        if (name == QLatin1String("vlbadge.text"))
            m_label = child;
        else if (name == QLatin1String("vlbadge.before_icon"))
            m_beforeIcon.loader = child;
        else if (name == QLatin1String("vlbadge.after_icon"))
            m_afterIcon.loader = child;
    }
    if (m_label) {
        connect(m_label, &QQuickItem::widthChanged, this, &BadgeLayout::layout);
        connect(m_label, &QQuickItem::heightChanged, this, &BadgeLayout::layout);
    }
    if (m_badge) {
        connect(m_badge, &QQuickItem::widthChanged, this, &BadgeLayout::place);
        connect(m_badge, &QQuickItem::heightChanged, this, &BadgeLayout::place);
        // The plate's colorChanged: every badge's plate is a Rectangle.
        const QMetaMethod fillChanged = fillProperty(m_badge).notifySignal();
        static const QMetaMethod fillWrittenSlot =
            staticMetaObject.method(staticMetaObject.indexOfSlot("fillWritten()"));
        if (fillChanged.isValid())
            connect(m_badge, fillChanged, this, fillWrittenSlot);
    }
    if (looks())
        connect(m_looks, &BadgeLooks::changed, this, &BadgeLayout::looksChanged);
    m_completed = true;
    applySize();
    applyType();
    updateIcon(m_beforeIcon);
    updateIcon(m_afterIcon);
    layout();
}

BadgeLooks *BadgeLayout::looks() const
{
    if (!m_looks)
        m_looks = BadgeLooks::of(qmlContext(this));
    return m_looks;
}

void BadgeLayout::looksChanged()
{
    emit fontFamilyChanged();
    emit sizeStyleChanged();
    emit typeStyleChanged();
    sizesChanged();
    applySize();
    applyType();
    updateIcon(m_beforeIcon);
    updateIcon(m_afterIcon);
    layout();
}

// Every size may have changed with the size or the tables.
void BadgeLayout::sizesChanged()
{
    emit iconSizeChanged();
    emit marginChanged();
    emit pixelSizeChanged();
    emit spacingChanged();
}

// A size from the kit's row of the badge's size; without one, the view's own, else the kit's default.
int BadgeLayout::sizeValue(int BadgeLooks::Size::*field, const OwnSize &own) const
{
    const BadgeLooks::Size *row = looks() ? m_looks->size(m_size) : nullptr;
    return row ? row->*field : own.given ? own.value : m_looks ? m_looks->defaults().*field : 0;
}

int BadgeLayout::iconSize() const
{
    return sizeValue(&BadgeLooks::Size::iconSize, m_iconSize);
}

int BadgeLayout::margin() const
{
    return sizeValue(&BadgeLooks::Size::margin, m_margin);
}

int BadgeLayout::pixelSize() const
{
    return sizeValue(&BadgeLooks::Size::pixelSize, m_pixelSize);
}

int BadgeLayout::spacing() const
{
    return sizeValue(&BadgeLooks::Size::spacing, m_spacing);
}

QColor BadgeLayout::textColor() const
{
    const BadgeLooks::Type *row = looks() ? m_looks->type(m_type) : nullptr;
    if (row)
        return row->text;
    if (m_textColourGiven)
        return m_ownTextColour;
    return m_looks ? m_looks->defaultTextColour() : QColor();
}

QJSValue BadgeLayout::sizeStyle() const
{
    return looks() ? m_looks->sizeRow(m_size) : QJSValue(QJSValue::NullValue);
}

QJSValue BadgeLayout::typeStyle() const
{
    return looks() ? m_looks->typeRow(m_type) : QJSValue(QJSValue::NullValue);
}

QString BadgeLayout::fontFamily() const
{
    return looks() ? m_looks->fontFamily() : QString();
}

void BadgeLayout::setOwnSize(OwnSize &own, int value, void (BadgeLayout::*changed)())
{
    if (own.given && own.value == value)
        return;
    own.value = value;
    own.given = true;
    emit(this->*changed)();
    updateIcon(m_beforeIcon);
    updateIcon(m_afterIcon);
    layout();
}

void BadgeLayout::setIconSize(int size)
{
    setOwnSize(m_iconSize, size, &BadgeLayout::iconSizeChanged);
}

void BadgeLayout::setMargin(int margin)
{
    setOwnSize(m_margin, margin, &BadgeLayout::marginChanged);
}

void BadgeLayout::setPixelSize(int size)
{
    setOwnSize(m_pixelSize, size, &BadgeLayout::pixelSizeChanged);
}

void BadgeLayout::setSpacing(int spacing)
{
    setOwnSize(m_spacing, spacing, &BadgeLayout::spacingChanged);
}

void BadgeLayout::setTextColor(const QColor &color)
{
    if (m_textColourGiven && m_ownTextColour == color)
        return;
    m_ownTextColour = color;
    m_textColourGiven = true;
    emit textColorChanged();
    updateTextColour();
}

void BadgeLayout::setSizeName(const QString &size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
    emit sizeStyleChanged();
    sizesChanged();
    applySize();
    updateIcon(m_beforeIcon);
    updateIcon(m_afterIcon);
    layout();
}

void BadgeLayout::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
    emit typeStyleChanged();
    emit textColorChanged();
    applyType();
}

void BadgeLayout::setBeforeIcon(const QString &source)
{
    if (m_beforeIcon.source == source)
        return;
    m_beforeIcon.source = source;
    emit beforeIconChanged();
    updateIcon(m_beforeIcon);
    layout();
}

void BadgeLayout::setAfterIcon(const QString &source)
{
    if (m_afterIcon.source == source)
        return;
    m_afterIcon.source = source;
    emit afterIconChanged();
    updateIcon(m_afterIcon);
    layout();
}

// The size table's height, with the view's own height (a binding or a value) put aside while a
// row sets it and given back when the size leaves the table.
void BadgeLayout::applySize()
{
    if (!m_completed || !m_badge)
        return;
    const BadgeLooks::Size *row = m_looks ? m_looks->size(m_size) : nullptr;
    QBindable<qreal> height = m_badge->bindableHeight();
    if (row) {
        if (!m_heightHeld) {
            if (height.hasBinding())
                m_ownHeightBinding = height.takeBinding();
            m_ownHeight = height.value();
            m_heightHeld = true;
        }
        m_badge->setHeight(row->height);
    } else if (m_heightHeld) {
        m_heightHeld = false;
        if (!m_ownHeightBinding.isNull())
            height.setBinding(m_ownHeightBinding);
        else
            height.setValue(m_ownHeight);
        m_ownHeightBinding = QUntypedPropertyBinding();
    }
}

// The type table's fill, with the view's own fill put aside while a row sets it. The plate keeps
// its own colour binding (the theme's brand colour, or the view's): whatever it writes meanwhile
// becomes the fill given back, and the row's fill is written over it again.
void BadgeLayout::applyType()
{
    if (!m_completed || !m_badge)
        return;
    const BadgeLooks::Type *row = m_looks ? m_looks->type(m_type) : nullptr;
    if (row) {
        if (!m_fillHeld) {
            m_ownFill = fillOf(m_badge);
            m_fillHeld = true;
        }
        writeFill(row->fill);
    } else if (m_fillHeld) {
        m_fillHeld = false;
        writeFill(m_ownFill);
    }
    updateTextColour();
}

void BadgeLayout::fillWritten()
{
    if (m_writingFill || !m_fillHeld)
        return;
    const BadgeLooks::Type *row = m_looks ? m_looks->type(m_type) : nullptr;
    if (!row)
        return;
    m_ownFill = fillOf(m_badge);
    writeFill(row->fill);
}

void BadgeLayout::writeFill(const QColor &colour)
{
    if (fillOf(m_badge) == colour)
        return;
    m_writingFill = true;
    fillProperty(m_badge).write(m_badge, colour);
    m_writingFill = false;
}

void BadgeLayout::updateTextColour()
{
    if (!m_completed || !m_label)
        return;
    const QColor colour = textColor();
    if (colour == m_labelColour)
        return;
    m_labelColour = colour;
    static const QMetaProperty labelColour = propertyOf(m_label, "color");
    labelColour.write(m_label, colour);
}

// An icon's loader is active and shown only while its icon is named; the slot it makes is sized
// to the icon size and shows the icon.
void BadgeLayout::updateIcon(Icon &icon)
{
    if (!m_completed || !icon.loader)
        return;
    const bool show = !icon.source.isEmpty();
    if (show != icon.shown) {
        icon.shown = show;
        if (show && !icon.followed) {
            icon.followed = true;
            if (looks() && m_looks->iconComponent())
                icon.loader->setProperty("sourceComponent", QVariant::fromValue(m_looks->iconComponent()));
            connect(icon.loader, &QQuickItem::widthChanged, this, &BadgeLayout::layout);
            connect(icon.loader, &QQuickItem::heightChanged, this, &BadgeLayout::layout);
        }
        icon.loader->setProperty("active", show);
        icon.loader->setVisible(show);
    }
    if (!show)
        return;
    if (auto *slot = icon.loader->property("item").value<QQuickItem *>()) {
        slot->setProperty("source", icon.source);
        const qreal side = iconSize();
        slot->setSize(QSizeF(side, side));
    }
}

void BadgeLayout::layout()
{
    if (!m_completed)
        return;
    struct Part
    {
        QQuickItem *item;
        bool shown;
    };
    const Part parts[] = {{m_beforeIcon.loader, m_beforeIcon.shown}, {m_label, true}, {m_afterIcon.loader, m_afterIcon.shown}};
    const qreal gap = spacing();
    qreal x = 0;
    qreal height = 0;
    bool any = false;
    for (const Part &part : parts) {
        if (!part.item || !part.shown || part.item->width() == 0 || part.item->height() == 0)
            continue;
        part.item->setX(x);
        x += part.item->width() + gap;
        height = std::max(height, part.item->height());
        any = true;
    }
    setSize(QSizeF(any ? x - gap : 0, height));
    for (const Part &part : parts) {
        if (part.item)
            part.item->setY(centreLine(height) - centreLine(part.item->height()));
    }
    const qreal contentWidth = 2 * margin() + width();
    if (contentWidth != m_contentWidth) {
        m_contentWidth = contentWidth;
        emit contentWidthChanged();
    }
    place();
}

// The row sits at the badge's centre, whatever width the view gives the badge.
void BadgeLayout::place()
{
    if (!m_completed || !m_badge)
        return;
    setPosition(QPointF(m_badge->width() / 2 - width() / 2, m_badge->height() / 2 - height() / 2));
}
