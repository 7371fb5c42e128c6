#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariant>

#include <array>

class Menu;
class QSqlQuery;
class SqlColumns;

// One position of the menu grid for an order. NULL columns read as 0, empty text or false;
// times as seconds since the epoch.
struct MenuRow
{
    QString uuid;
    QString legal_entity_uuid;
    QString name;
    QString vat;
    QString taxation;
    QString image;
    QString icon;
    QString icon_color;
    qint64 created_at = 0;
    qint64 updated_at = 0;
    qint64 deleted_at = 0;
    QString measurement;
    QString description;
    QString compound;
    QString allergens;
    double carbohydrate = 0.0;
    double fat = 0.0;
    double protein = 0.0;
    double kilocalories = 0.0;
    QString sale_specification;
    QString type;
    double keg_quantity = 0.0;
    double keg_used_quantity = 0.0;
    QString stopped_comment;
    QJsonArray n_plus_one_quantities;
    // The numbers and flags sit together after the texts: spread among them they padded each row by
    // 16 bytes, 800 KB over a catalogue of 50,000 positions.
    int id = 0;
    int category_id = 0;
    int price = 0;
    int sort_position = 0;
    int department_id = 0;
    // Lines of the order of this position, not their quantities.
    int count = 0;
    int system_code = 0;
    int kkt_payment_object_id = 0;
    int count_recipe = 0;
    bool is_bulk = false;
    bool is_active = false;
    bool is_mod = false;
    bool is_free_price = false;
    bool is_favorite = false;
    bool is_stopped = false;
    bool have_discount = false;
    bool have_rewards = false;

    // Where a statement holds each column a row reads (-1 where it lacks one), found once for all
    // of its rows, so that rows read their values by place rather than by name.
    class Columns
    {
    public:
        explicit Columns(const SqlColumns &columns);
        // By the row's own numbering of the columns it reads.
        int indexOf(int column) const { return m_indexes[std::size_t(column)]; }

    private:
        std::array<int, 42> m_indexes;
    };

    void fromSql(const QSqlQuery &query);
    // The same from a statement whose columns were found once for all of its rows.
    void fromSql(const QSqlQuery &query, const Columns &columns);

    // Takes the item's own texts in place of the equal ones read, so that the grid and the
    // environment's menu list hold each text of a catalogue of thousands once.
    void shareTexts(const Menu &menu);

    // The JSON array held as text in an SQL value; anything else is an empty array.
    static QJsonArray jsonArray(const QVariant &value);
    // The distinct n+1 quantities of a position as the statement aggregates them, ascending.
    static QJsonArray quantities(const QVariant &value);
};

// Its members move as bytes, so the grid's list of thousands of rows grows without copying
// them one by one.
Q_DECLARE_TYPEINFO(MenuRow, Q_RELOCATABLE_TYPE);
