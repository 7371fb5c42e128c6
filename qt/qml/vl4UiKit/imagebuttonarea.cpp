/*
 * Takes the presses on an icon button and sets the button's size, icon box, points badge, tint and
 * shadow straight on its items. On completion it finds the button, which is its parent, and the
 * parts inside it; from then on setters, table changes and mouse events run the same few update
 * steps. A size or type with a row in ImageButtonLooks wins over the view's own values, which
 * count where the name has no row. Values set before completion are stored and applied there. A
 * call to applySize must be followed by layout, which it holds back while it runs.
 */
#include "imagebuttonarea.h"

#include "imagebuttonlooks.h"

#include <QCursor>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QVariantMap>

#include <utility>

ImageButtonArea::ImageButtonArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
#if QT_CONFIG(cursor)
    setCursor(Qt::PointingHandCursor);
#endif
}

ImageButtonArea::~ImageButtonArea() = default;

// The parts are found by objectName among direct children, the dot inside the box, so renaming or
// nesting them elsewhere leaves them unplaced. m_completed has to be set before the calls at the
// end, since they return at once without it. The fill needs no call here, as it is worked out on
// reading.
void ImageButtonArea::componentComplete()
{
    QQuickItem::componentComplete();
    m_button = parentItem();
    if (m_button) {
        for (QQuickItem *child : m_button->childItems()) {
            if (child->objectName() == QLatin1String("iconBox"))
                m_box = child;
        }
        connect(m_button, &QQuickItem::widthChanged, this, &ImageButtonArea::layout);
        connect(m_button, &QQuickItem::heightChanged, this, &ImageButtonArea::layout);
    }
    if (m_box) {
        for (QQuickItem *child : m_box->childItems()) {
            if (child->objectName() == QLatin1String("dot"))
                m_badge = child;
        }
    }
    // This call also fills m_looks, which the sizing, tint, shadow and badge steps then read
    // directly.
    if (looks())
        connect(m_looks, &ImageButtonLooks::changed, this, &ImageButtonArea::looksChanged);
    m_completed = true;
    applySize();
    layout();
    updateTint();
    updateShadow();
}

// A colour the view has given does not change with the theme, so its signal is left out. The sizes
// go first because layout reads the button's new width and height.
void ImageButtonArea::looksChanged()
{
    // The theme's defaults of the colours the view left to it.
    const std::pair<const OwnColour *, void (ImageButtonArea::*)()> defaults[] = {
        {&m_enabledColor, &ImageButtonArea::enabledColorChanged},
        {&m_pressedColor, &ImageButtonArea::pressedColorChanged},
        {&m_disabledColor, &ImageButtonArea::disabledColorChanged},
        {&m_colorImage, &ImageButtonArea::colorImageChanged},
        {&m_pointsColor, &ImageButtonArea::pointsColorChanged}};
    for (const auto &[own, changed] : defaults) {
        if (!own->given)
            emit(this->*changed)();
    }
    applySize();
    layout();
    updateFill();
    updateTint();
    updateShadow();
}

// The view may read a colour it left to the theme while the button is still being made.
ImageButtonLooks *ImageButtonArea::looks() const
{
    // While no looks are found the pointer stays null and the next call tries again.
    if (!m_looks)
        m_looks = ImageButtonLooks::of(qmlContext(this));
    return m_looks;
}

QColor ImageButtonArea::defaultColour(int slot) const
{
    return looks() ? m_looks->defaultColour(ImageButtonLooks::DefaultColour(slot)) : QColor();
}

QColor ImageButtonArea::enabledColor() const
{
    return m_enabledColor.given ? m_enabledColor.colour : defaultColour(ImageButtonLooks::Enabled);
}

QColor ImageButtonArea::pressedColor() const
{
    return m_pressedColor.given ? m_pressedColor.colour : defaultColour(ImageButtonLooks::Pressed);
}

QColor ImageButtonArea::disabledColor() const
{
    return m_disabledColor.given ? m_disabledColor.colour : defaultColour(ImageButtonLooks::Disabled);
}

QColor ImageButtonArea::colorImage() const
{
    return m_colorImage.given ? m_colorImage.colour : defaultColour(ImageButtonLooks::Image);
}

QColor ImageButtonArea::pointsColor() const
{
    return m_pointsColor.given ? m_pointsColor.colour : defaultColour(ImageButtonLooks::Points);
}

// A first assignment counts even when the colour equals the theme's default: from then on the
// colour is the view's and no longer follows the theme.
void ImageButtonArea::setOwnColour(OwnColour &own, const QColor &colour, void (ImageButtonArea::*changed)())
{
    if (own.given && own.colour == colour)
        return;
    own.colour = colour;
    own.given = true;
    emit(this->*changed)();
    updateFill();
    updateTint();
}

void ImageButtonArea::setEnabledColor(const QColor &color)
{
    setOwnColour(m_enabledColor, color, &ImageButtonArea::enabledColorChanged);
}

void ImageButtonArea::setPressedColor(const QColor &color)
{
    setOwnColour(m_pressedColor, color, &ImageButtonArea::pressedColorChanged);
}

void ImageButtonArea::setDisabledColor(const QColor &color)
{
    setOwnColour(m_disabledColor, color, &ImageButtonArea::disabledColorChanged);
}

void ImageButtonArea::setColorImage(const QColor &color)
{
    setOwnColour(m_colorImage, color, &ImageButtonArea::colorImageChanged);
}

void ImageButtonArea::setPointsColor(const QColor &color)
{
    setOwnColour(m_pointsColor, color, &ImageButtonArea::pointsColorChanged);
}

// The explicit layout is needed even if the button's side stays the same, since two sizes may
// differ in their icon alone.
void ImageButtonArea::setSizeName(const QString &size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
    applySize();
    layout();
}

void ImageButtonArea::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
    updateFill();
    updateTint();
}

void ImageButtonArea::setColoredImage(bool colored)
{
    if (m_coloredImage == colored)
        return;
    m_coloredImage = colored;
    emit coloredImageChanged();
    updateTint();
}

void ImageButtonArea::setImageWidth(qreal width)
{
    if (m_imageWidth == width)
        return;
    m_imageWidth = width;
    emit imageWidthChanged();
    layout();
}

void ImageButtonArea::setImageHeight(qreal height)
{
    if (m_imageHeight == height)
        return;
    m_imageHeight = height;
    emit imageHeightChanged();
    layout();
}

void ImageButtonArea::setIsEffect(bool effect)
{
    if (m_isEffect == effect)
        return;
    m_isEffect = effect;
    emit isEffectChanged();
    updateShadow();
}

void ImageButtonArea::setPoints(int points)
{
    if (m_points == points)
        return;
    m_points = points;
    emit pointsChanged();
    updateBadge();
}

// Disabled wins over pressed, and pressed over enabled. Within the chosen state the type's row
// wins over the view's colour, so a view's pressedColor shows only for a type outside the table.
QColor ImageButtonArea::fill() const
{
    const ImageButtonLooks::Type *row = looks() ? m_looks->type(m_type) : nullptr;
    if (!isEnabled())
        return row ? row->disabled : disabledColor();
    if (containsPress())
        return row ? row->pressed : pressedColor();
    return row ? row->enabled : enabledColor();
}

// The fill is worked out when read: the button's colour binding reads it once as the button is
// made, and again only when one of the rules' inputs changes.
void ImageButtonArea::updateFill()
{
    emit fillChanged();
}

// The tint colour is kept up to date even while nothing is tinted, so it is already right when
// tinting starts. A type with a tint of its own turns tinting on whatever coloredImage says, and
// its colour replaces colorImage.
void ImageButtonArea::updateTint()
{
    if (!m_completed)
        return;
    const ImageButtonLooks::Type *row = m_looks ? m_looks->type(m_type) : nullptr;
    const bool typeTinted = row && row->tint;
    const QColor tint = typeTinted ? *row->tint : colorImage();
    if (tint != m_tint) {
        m_tint = tint;
        emit tintChanged();
    }
    const bool tinted = typeTinted || m_coloredImage;
    if (tinted == m_tinted)
        return;
    m_tinted = tinted;
    // Most buttons are never tinted: their tints are made the first time they are.
    if (m_tinted && !m_tintsMade && m_button) {
        // The tints are made before tintedChanged goes out and are asked for once: turning tinting
        // off and on again does not make them twice.
        m_tintsMade = true;
        QMetaObject::invokeMethod(m_button, "makeTints");
    }
    emit tintedChanged();
}

void ImageButtonArea::updateShadow()
{
    if (!m_completed || !m_button)
        return;
    const bool shadowed = m_isEffect && m_looks && m_looks->effectsEnabled();
    if (shadowed == m_shadowed)
        return;
    m_shadowed = shadowed;
    QMetaObject::invokeMethod(m_button, "shade", Q_ARG(QVariant, QVariant(shadowed)));
}

// The position is relative to the box, so it has to be set after the box has its width: with a box
// 24 wide and a badgeRight of 6, x is 18. The badge is moved even while hidden. Going from 3
// points to 5 changes nothing more, while going to 0 hides and deactivates it.
void ImageButtonArea::updateBadge()
{
    if (!m_completed || !m_badge || !m_box || !m_looks)
        return;
    m_badge->setPosition(QPointF(m_box->width() - m_looks->badgeRight(), -m_looks->badgeAbove()));
    const bool shown = m_points > 0;
    if (m_badgeShown == shown)
        return;
    m_badgeShown = shown;
    m_badge->setVisible(shown);
    m_badge->setProperty("active", shown);
}

// Setting the button's size fires widthChanged and heightChanged, both connected to layout;
// m_sizing makes those calls return, so the caller has to run layout afterwards.
void ImageButtonArea::applySize()
{
    if (!m_completed || !m_button)
        return;
    const ImageButtonLooks::Size *row = m_looks ? m_looks->size(m_size) : nullptr;
    // The box and the badge are placed once for both sides.
    m_sizing = true;
    if (row) {
        holdSide(m_button->bindableWidth(), m_ownWidth);
        holdSide(m_button->bindableHeight(), m_ownHeight);
        m_button->setSize(QSizeF(row->side, row->side));
    } else {
        releaseSide(m_button->bindableWidth(), m_ownWidth);
        releaseSide(m_button->bindableHeight(), m_ownHeight);
    }
    m_sizing = false;
}

// Puts the view's side aside before the table writes over it. The early return matters when one
// table size follows another: with an own width of 50 and table sides of 40 and then 32, a second
// save would replace 50 with 40. No binding and a value of 0 is taken to mean that the view gave
// no side.
void ImageButtonArea::holdSide(QBindable<qreal> side, OwnSide &own)
{
    if (own.held)
        return;
    if (side.hasBinding())
        own.binding = side.takeBinding();
    own.value = side.value();
    own.none = own.binding.isNull() && own.value == 0;
    own.held = true;
}

// Gives a held side back as the binding or value it was. A side the view never gave, held or not,
// is bound to the looks' middle side and so follows its changes. Width and height are handled
// apart, so a button with just a width given gets the default height. Calling this again is
// harmless, because a side already bound is left as it is.
void ImageButtonArea::releaseSide(QBindable<qreal> side, OwnSide &own)
{
    if (own.held) {
        own.held = false;
        if (!own.binding.isNull())
            side.setBinding(own.binding);
        else if (!own.none)
            side.setValue(own.value);
        own.binding = QUntypedPropertyBinding();
        if (!own.none)
            return;
    } else if (side.hasBinding() || side.value() != 0) {
        return;
    }
    if (m_looks)
        side.setBinding(m_looks->bindableMiddleSide().makeBinding());
}

// The area covers the whole button, so presses anywhere on it arrive here. The box is centred
// without rounding: in a button 40 wide a box of 24 sits at 8, in one of 41 at 8.5. The badge
// comes last as it hangs on the box's width.
void ImageButtonArea::layout()
{
    if (!m_completed || m_sizing || !m_button)
        return;
    const qreal width = m_button->width();
    const qreal height = m_button->height();
    setSize(QSizeF(width, height));
    if (m_box) {
        const ImageButtonLooks::Size *row = m_looks ? m_looks->size(m_size) : nullptr;
        const qreal boxWidth = row ? row->icon : m_imageWidth;
        const qreal boxHeight = row ? row->icon : m_imageHeight;
        m_box->setSize(QSizeF(boxWidth, boxHeight));
        m_box->setPosition(QPointF(width / 2 - boxWidth / 2, height / 2 - boxHeight / 2));
    }
    updateBadge();
}

void ImageButtonArea::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The change also arrives when an ancestor is enabled or disabled, since it reports the item's
    // effective state.
    if (change == ItemEnabledHasChanged)
        updateFill();
}

// Both flags are stored before any signal, so a handler sees the finished state. A move can change
// containsPress while pressed stays true, hence the separate comparisons; the fill depends on
// containsPress alone of the two.
void ImageButtonArea::setPressed(bool pressed, bool over)
{
    const bool wasPressed = m_pressed;
    const bool wasContaining = containsPress();
    m_pressed = pressed;
    m_over = over;
    if (wasPressed != m_pressed)
        emit pressedChanged();
    if (wasContaining != containsPress()) {
        emit containsPressChanged();
        updateFill();
    }
}

void ImageButtonArea::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this item the mouse grabber, so the moves and the release come
    // here even from outside the button.
    event->accept();
    setPressed(true, contains(event->position()));
}

void ImageButtonArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    setPressed(true, contains(event->position()));
}

void ImageButtonArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const bool inside = contains(event->position());
    // The press is cleared before clicked is called, so its handler finds the button already
    // released.
    setPressed(false, false);
    // A tap counts only when the finger is lifted over the button, however long it was held.
    if (inside && m_button) {
        const QVariantMap mouse{{QStringLiteral("x"), event->position().x()},
                                {QStringLiteral("y"), event->position().y()},
                                {QStringLiteral("button"), int(event->button())},
                                {QStringLiteral("modifiers"), int(event->modifiers())}};
        QMetaObject::invokeMethod(m_button, "clicked", Q_ARG(QVariant, QVariant(mouse)));
    }
}

void ImageButtonArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double tap has come as a press of its own and taps again.
    event->accept();
}

// Called when another item takes the grab, such as a list that starts to scroll: the press ends
// without a click, and a later release is ignored because m_pressed is false. After an ordinary
// release the flags are already clear and no signal goes out.
void ImageButtonArea::mouseUngrabEvent()
{
    setPressed(false, false);
}
