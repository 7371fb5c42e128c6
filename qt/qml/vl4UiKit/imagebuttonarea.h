#pragma once

#include <QColor>
#include <QPointer>
#include <QProperty>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ImageButtonLooks;

// The icon button's tap area and the rules of its looks (ImageButton): it takes taps like a
// mouse area over the whole button, gives the button its fill for the enabled, pressed and
// disabled look, and places the button's side, the icon box and the badge from the kit's size and
// type tables (KitStyles), all set straight on the items rather than through bindings of their
// own: icon buttons are made by the hundred in lists, and a binding per rule cost more than the
// items themselves.
//
// A size in the table sets the button's side whatever the view gives, as a Binding would: the
// view's own side (a value or a binding) is put aside and given back when the size leaves the
// table ("custom" or an unknown name); a button whose view gives it no side of its own has the
// middle one. A colour the view does not give follows the theme.
//
// The button (the area's parent) keeps the public properties as aliases of the area's, holds the
// icon box ("iconBox") with the badge's loader ("dot") in it, and two functions the area calls:
// shade(on) for the drop shadow, makeTints() the first time the button is tinted; taps are
// reported through its clicked(mouse) signal.
class ImageButtonArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString size READ sizeName WRITE setSizeName NOTIFY sizeChanged FINAL)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(QColor enabledColor READ enabledColor WRITE setEnabledColor NOTIFY enabledColorChanged FINAL)
    Q_PROPERTY(QColor pressedColor READ pressedColor WRITE setPressedColor NOTIFY pressedColorChanged FINAL)
    Q_PROPERTY(QColor disabledColor READ disabledColor WRITE setDisabledColor NOTIFY disabledColorChanged FINAL)
    Q_PROPERTY(bool coloredImage READ coloredImage WRITE setColoredImage NOTIFY coloredImageChanged FINAL)
    Q_PROPERTY(QColor colorImage READ colorImage WRITE setColorImage NOTIFY colorImageChanged FINAL)
    Q_PROPERTY(qreal imageWidth READ imageWidth WRITE setImageWidth NOTIFY imageWidthChanged FINAL)
    Q_PROPERTY(qreal imageHeight READ imageHeight WRITE setImageHeight NOTIFY imageHeightChanged FINAL)
    Q_PROPERTY(bool isEffect READ isEffect WRITE setIsEffect NOTIFY isEffectChanged FINAL)
    Q_PROPERTY(int points READ points WRITE setPoints NOTIFY pointsChanged FINAL)
    Q_PROPERTY(QColor pointsColor READ pointsColor WRITE setPointsColor NOTIFY pointsColorChanged FINAL)
    // Pressed from the press to the release, wherever the finger goes; containsPress only while
    // the pressed finger is over the button.
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged FINAL)
    Q_PROPERTY(bool containsPress READ containsPress NOTIFY containsPressChanged FINAL)
    // The button's fill by its type, or by its own colours for a type outside the table.
    Q_PROPERTY(QColor fill READ fill NOTIFY fillChanged FINAL)
    // Whether the icon is drawn in a colour of its own (the type's or colorImage), and that colour.
    Q_PROPERTY(bool tinted READ isTinted NOTIFY tintedChanged FINAL)
    Q_PROPERTY(QColor tint READ tint NOTIFY tintChanged FINAL)

public:
    explicit ImageButtonArea(QQuickItem *parent = nullptr);
    ~ImageButtonArea() override;

    QString sizeName() const { return m_size; }
    void setSizeName(const QString &size);
    QString type() const { return m_type; }
    void setType(const QString &type);
    QColor enabledColor() const;
    void setEnabledColor(const QColor &color);
    QColor pressedColor() const;
    void setPressedColor(const QColor &color);
    QColor disabledColor() const;
    void setDisabledColor(const QColor &color);
    bool coloredImage() const { return m_coloredImage; }
    void setColoredImage(bool colored);
    QColor colorImage() const;
    void setColorImage(const QColor &color);
    qreal imageWidth() const { return m_imageWidth; }
    void setImageWidth(qreal width);
    qreal imageHeight() const { return m_imageHeight; }
    void setImageHeight(qreal height);
    bool isEffect() const { return m_isEffect; }
    void setIsEffect(bool effect);
    int points() const { return m_points; }
    void setPoints(int points);
    QColor pointsColor() const;
    void setPointsColor(const QColor &color);

    bool isPressed() const { return m_pressed; }
    bool containsPress() const { return m_pressed && m_over; }
    QColor fill() const;
    bool isTinted() const { return m_tinted; }
    QColor tint() const { return m_tint; }

signals:
    void sizeChanged();
    void typeChanged();
    void enabledColorChanged();
    void pressedColorChanged();
    void disabledColorChanged();
    void coloredImageChanged();
    void colorImageChanged();
    void imageWidthChanged();
    void imageHeightChanged();
    void isEffectChanged();
    void pointsChanged();
    void pointsColorChanged();
    void pressedChanged();
    void containsPressChanged();
    void fillChanged();
    void tintedChanged();
    void tintChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    // A colour the view may give; without one, the theme's default of the slot.
    struct OwnColour
    {
        QColor colour;
        bool given = false;
    };

    // The view's own side along one axis, put aside while the size table sets it.
    struct OwnSide
    {
        QUntypedPropertyBinding binding;
        qreal value = 0;
        bool held = false;
        bool none = false; // the view gave no side: the middle one is given back
    };

    ImageButtonLooks *looks() const;
    QColor defaultColour(int slot) const;
    void setOwnColour(OwnColour &own, const QColor &colour, void (ImageButtonArea::*changed)());
    void looksChanged();
    void updateFill();
    void updateTint();
    void updateShadow();
    void updateBadge();
    void applySize();
    void holdSide(QBindable<qreal> side, OwnSide &own);
    void releaseSide(QBindable<qreal> side, OwnSide &own);
    void layout();
    void setPressed(bool pressed, bool over);

    QString m_size = QStringLiteral("m");
    QString m_type;
    OwnColour m_enabledColor;
    OwnColour m_pressedColor;
    OwnColour m_disabledColor;
    OwnColour m_colorImage;
    OwnColour m_pointsColor;
    bool m_coloredImage = false;
    qreal m_imageWidth = 0;
    qreal m_imageHeight = 0;
    bool m_isEffect = false;
    int m_points = 0;

    bool m_pressed = false;
    bool m_over = false;
    bool m_tinted = false;
    QColor m_tint;
    bool m_shadowed = false;
    bool m_tintsMade = false;
    bool m_badgeShown = false;
    bool m_completed = false;
    bool m_sizing = false;

    OwnSide m_ownWidth;
    OwnSide m_ownHeight;

    mutable QPointer<ImageButtonLooks> m_looks;
    QQuickItem *m_button = nullptr;
    QQuickItem *m_box = nullptr;
    QQuickItem *m_badge = nullptr;
};
