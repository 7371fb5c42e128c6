#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QProperty>
#include <QString>

#include <optional>

class QQmlContext;
class QQmlEngine;

// The icon button's size and type tables, its default colours and badge offsets, read once per
// engine from the kit's style table (KitStyles) into plain values and read again whenever the
// table follows a change of scale or theme: the buttons of a list look their rows up here by
// name instead of each holding bindings over the table. changed() tells every button to look
// again. Made for an engine by the first icon button and owned by the engine.
class ImageButtonLooks : public QObject
{
    Q_OBJECT

public:
    struct Size
    {
        qreal side = 0;
        qreal icon = 0;
    };

    struct Type
    {
        QColor enabled;
        QColor pressed;
        QColor disabled;
        std::optional<QColor> tint; // the icon's colour for the tinted types
    };

    // The fill and colours a view may leave to the theme.
    enum DefaultColour { Enabled, Pressed, Disabled, Image, Points, DefaultColourCount };

    // The looks of the engine of a button made in `buttonContext`, the context of the button's own file.
    static ImageButtonLooks *of(QQmlContext *buttonContext);

    // nullptr for a name outside the table.
    const Size *size(const QString &name) const;
    const Type *type(const QString &name) const;
    QColor defaultColour(DefaultColour slot) const { return m_defaults[slot]; }
    // The badge's offset from the icon box's right edge and above its top.
    qreal badgeRight() const { return m_badgeRight; }
    qreal badgeAbove() const { return m_badgeAbove; }
    bool effectsEnabled() const { return m_effects; }
    // The side of a button whose view gives none, bindable so that such a button follows the scale.
    QBindable<qreal> bindableMiddleSide() { return &m_middleSide; }

signals:
    void changed();

private slots:
    void read();

private:
    ImageButtonLooks(QQmlEngine *engine, QQmlContext *buttonContext);

    QObject *m_styles = nullptr;
    QObject *m_theme = nullptr;
    QHash<QString, Size> m_sizes;
    QHash<QString, Type> m_types;
    QColor m_defaults[DefaultColourCount];
    qreal m_badgeRight = 0;
    qreal m_badgeAbove = 0;
    bool m_effects = false;
    QProperty<qreal> m_middleSide;
};
