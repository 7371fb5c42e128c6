#pragma once

#include <QColor>
#include <QJSValue>
#include <QPointer>
#include <QProperty>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "badgelooks.h"

// The badge's content and the rules of its looks (VLBadge): it lays the icon before, the text and
// the icon after out in a row, centred on the badge, and sets the badge's fill, height and text
// colour and its sizes from the kit's size and type tables (KitStyles), straight on the items
// rather than through Bindings and a binding per rule: badges are made by the thousand in lists,
// and those cost several times the plate and its text.
//
// The row lays out what a Row would, the same way: the visible parts with a width and a height,
// `spacing` apart, each centred on the row's height as a centre anchor places it; the row is as
// wide as its parts and as high as the highest, and sits at the badge's centre.
//
// A size in the table sets the badge's height, icon size, margin, text size and spacing, a type
// in the table its fill and text colour, whatever the view gives, as a Binding would: the view's
// own height (a value or a binding) and fill are put aside and given back when the name leaves
// the table; its own sizes and text colour count again then. Sizes and a text colour the view
// does not give follow the scale and the theme.
//
// The badge (the layout's parent) keeps the public properties as aliases of the layout's; the
// layout holds the icon loaders ("vlbadge.before_icon", "vlbadge.after_icon") and the text
// ("vlbadge.text") as its children. An icon's loader is given the kit's icon slot and made active
// only while its icon is named.
class BadgeLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString size READ sizeName WRITE setSizeName NOTIFY sizeChanged FINAL)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(int iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged FINAL)
    Q_PROPERTY(int margin READ margin WRITE setMargin NOTIFY marginChanged FINAL)
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged FINAL)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing NOTIFY spacingChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged FINAL)
    Q_PROPERTY(QString beforeIcon READ beforeIcon WRITE setBeforeIcon NOTIFY beforeIconChanged FINAL)
    Q_PROPERTY(QString afterIcon READ afterIcon WRITE setAfterIcon NOTIFY afterIconChanged FINAL)
    // The badge's width its content asks for: the row and a margin on either side.
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY contentWidthChanged FINAL)
    // The table's rows of the size and the type, as arrays, or null for a name outside the table.
    Q_PROPERTY(QJSValue sizeStyle READ sizeStyle NOTIFY sizeStyleChanged FINAL)
    Q_PROPERTY(QJSValue typeStyle READ typeStyle NOTIFY typeStyleChanged FINAL)
    // The kit's typeface for the text.
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY fontFamilyChanged FINAL)

public:
    explicit BadgeLayout(QQuickItem *parent = nullptr);
    ~BadgeLayout() override;

    QString sizeName() const { return m_size; }
    void setSizeName(const QString &size);
    QString type() const { return m_type; }
    void setType(const QString &type);
    int iconSize() const;
    void setIconSize(int size);
    int margin() const;
    void setMargin(int margin);
    int pixelSize() const;
    void setPixelSize(int size);
    int spacing() const;
    void setSpacing(int spacing);
    QColor textColor() const;
    void setTextColor(const QColor &color);
    QString beforeIcon() const { return m_beforeIcon.source; }
    void setBeforeIcon(const QString &source);
    QString afterIcon() const { return m_afterIcon.source; }
    void setAfterIcon(const QString &source);
    qreal contentWidth() const { return m_contentWidth; }
    QJSValue sizeStyle() const;
    QJSValue typeStyle() const;
    QString fontFamily() const;

signals:
    void sizeChanged();
    void typeChanged();
    void iconSizeChanged();
    void marginChanged();
    void pixelSizeChanged();
    void spacingChanged();
    void textColorChanged();
    void beforeIconChanged();
    void afterIconChanged();
    void contentWidthChanged();
    void sizeStyleChanged();
    void typeStyleChanged();
    void fontFamilyChanged();

protected:
    void componentComplete() override;

private slots:
    void fillWritten();

private:
    // A size the view may give; without one, the default of the slot.
    struct OwnSize
    {
        int value = 0;
        bool given = false;
    };

    // An icon slot's loader and what it shows.
    struct Icon
    {
        QQuickItem *loader = nullptr;
        QString source;
        bool shown = false;
        bool followed = false;
    };

    BadgeLooks *looks() const;
    int sizeValue(int BadgeLooks::Size::*field, const OwnSize &own) const;
    void setOwnSize(OwnSize &own, int value, void (BadgeLayout::*changed)());
    void looksChanged();
    void sizesChanged();
    void applySize();
    void applyType();
    void writeFill(const QColor &colour);
    void updateTextColour();
    void updateIcon(Icon &icon);
    void layout();
    void place();

    QString m_size = QStringLiteral("l");
    QString m_type = QStringLiteral("secondary");
    OwnSize m_iconSize;
    OwnSize m_margin;
    OwnSize m_pixelSize;
    OwnSize m_spacing;
    QColor m_ownTextColour;
    bool m_textColourGiven = false;
    Icon m_beforeIcon;
    Icon m_afterIcon;
    qreal m_contentWidth = 0;

    bool m_completed = false;
    // The view's own height, put aside while the size table sets it.
    QUntypedPropertyBinding m_ownHeightBinding;
    qreal m_ownHeight = 0;
    bool m_heightHeld = false;
    // The view's own fill, put aside while the type table sets it.
    QColor m_ownFill;
    bool m_fillHeld = false;
    bool m_writingFill = false;
    QColor m_labelColour;

    mutable QPointer<BadgeLooks> m_looks;
    QQuickItem *m_badge = nullptr;
    QQuickItem *m_label = nullptr;
};
