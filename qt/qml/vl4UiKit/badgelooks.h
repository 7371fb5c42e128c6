#pragma once

#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QString>

class QQmlComponent;
class QQmlContext;
class QQmlEngine;

// The badge's size and type tables, its own sizes and text colour where a view gives none, and
// the kit's typeface, read once per engine from the kit's style table (KitStyles) into plain
// values and read again whenever the table follows a change of scale or theme: the badges of a
// list look their rows up here by name instead of each holding bindings over the table.
// changed() tells every badge to look again. Made for an engine by the first badge and owned by
// the engine.
class BadgeLooks : public QObject
{
    Q_OBJECT

public:
    // The whole sizes of a row, rounded to the nearest pixel as the badge always showed them; the
    // height as the table gives it.
    struct Size
    {
        qreal height = 0;
        int iconSize = 0;
        int margin = 0;
        int pixelSize = 0;
        int spacing = 0;
    };

    struct Type
    {
        QColor fill;
        QColor text;
    };

    // The looks of the engine of a badge made in `badgeContext`, the context of the badge's own file.
    static BadgeLooks *of(QQmlContext *badgeContext);

    // nullptr for a name outside the table.
    const Size *size(const QString &name) const;
    const Type *type(const QString &name) const;
    // The table's own rows as the script sees them, or null outside the table.
    QJSValue sizeRow(const QString &name) const;
    QJSValue typeRow(const QString &name) const;
    // The sizes a badge outside the size table has while its view gives none, as an int property
    // takes them; the text colour of a badge outside the type table.
    const Size &defaults() const { return m_defaults; }
    QColor defaultTextColour() const { return m_defaultText; }
    QString fontFamily() const { return m_fontFamily; }
    // The component an icon slot is made from.
    QQmlComponent *iconComponent() const { return m_iconComponent; }

signals:
    void changed();

private slots:
    void read();

private:
    BadgeLooks(QQmlEngine *engine, QQmlContext *badgeContext);

    QObject *m_styles = nullptr;
    QObject *m_fonts = nullptr;
    QJSValue m_sizeTable;
    QJSValue m_typeTable;
    QHash<QString, Size> m_sizes;
    QHash<QString, Type> m_types;
    Size m_defaults;
    QColor m_defaultText;
    QString m_fontFamily;
    QQmlComponent *m_iconComponent = nullptr;
};
