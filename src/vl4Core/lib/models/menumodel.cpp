#include "models/menumodel.h"

#include "repos/entityrepo.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QJsonObject>

MenuModel::MenuModel(QObject* parent)
    : RecordListModel(QStringLiteral("MENU"),
                      QStringLiteral("SELECT * FROM menu WHERE is_active = 1 AND deleted_at IS NULL "
                                     "ORDER BY COALESCE(sort_position, 2147483647), id"),
                      parent)
{
}

void MenuModel::rebuildIndex()
{
    m_rowById.clear();
    m_rowById.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowById.insert(m_rows.at(row).id(), row);
}

void MenuModel::shareWithHeld(Menu& menu, QSet<QString>& repeated) const
{
    // Units, taxes, the legal entity and the looks of a tile repeat over the catalogue.
    static const QList<int> repeatedTexts = Menu::textProperties(
        Menu::staticMetaObject, {"legal_entity_uuid", "vat", "taxation", "icon", "icon_color", "measurement",
                                 "background_color"});
    menu.shareRepeatedTexts(repeated, repeatedTexts);
    // The grid of the menu page holds the texts of the held item too.
    visitMenu(menu.id(), [&menu](const Menu& held) { menu.shareEqualTexts(held); });
}

Menu MenuModel::menuById(int id) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_rowById.constFind(id);
    return found == m_rowById.cend() ? Menu() : m_rows.at(found.value());
}

VoidFuture MenuModel::insert(const Menu& menu)
{
    return written(EntityRepo::insert(menu), menu, functionText("insert"));
}

VoidFuture MenuModel::storeChanges(const Menu& menu)
{
    // The names are the record's own property names, which are the table's columns.
    const QJsonObject changed = menu.toChangedJson();
    QStringList assignments;
    QVariantList values;
    for (auto field = changed.begin(); field != changed.end(); ++field) {
        if (field.key() == QLatin1String("uuid") || field.key() == QLatin1String("created_at"))
            continue;
        assignments.append(QStringLiteral("`%1` = ?").arg(field.key()));
        values.append(field.value().isNull() ? QVariant() : field.value().toVariant());
    }
    values.append(menu.id());
    const QString sql = QStringLiteral("UPDATE menu SET %1 WHERE id = ?;").arg(assignments.join(QStringLiteral(", ")));
    return written(thenOnce(AsyncSQLQuery::exec(sql, values), [](const QSqlQuery&) {}), menu,
                   functionText("storeChanges"));
}

VoidFuture MenuModel::written(QFuture<void> write, const Menu& menu, const QString& function)
{
    const QString tag = this->tag();
    return onFailedOnce(thenOnce(write, [this, menu] {
                  changeRows([&menu](QList<Menu>& rows) {
                      bool held = false;
                      for (int row = 0; row < rows.size(); ++row) {
                          if (rows.at(row).id() != menu.id())
                              continue;
                          held = true;
                          if (menu.deleted_at().isValid()) {
                              rows.removeAt(row);
                              break;
                          }
                          rows[row] = menu;
                      }
                      if (!held)
                          rows.append(menu);
                  });
              }), [tag, function](const AppException& error) {
            logModelError(tag, QStringLiteral("save"), function, error);
            error.raise();
        });
}

QString MenuModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted items that no receipt item names; receipt items without an item do not hold it back.
    return QStringLiteral(" DELETE FROM menu WHERE deleted_at IS NOT NULL AND (id NOT IN (SELECT menu_id FROM "
                          "receipt_item WHERE menu_id IS NOT NULL))");
}

QVariant MenuModel::roleValue(const Menu& menu, int role) const
{
    switch (role - Qt::UserRole) {
    case 1:
        return menu.id();
    case 2:
        return menu.uuid();
    case 3:
        return menu.legal_entity_uuid();
    case 4:
        return menu.category_id();
    case 5:
        return menu.name();
    case 6:
        return menu.vat();
    case 7:
        return menu.taxation();
    case 8:
        return menu.price();
    case 9:
        return menu.is_bulk();
    case 10:
        return menu.is_active();
    case 12:
        return menu.department_id();
    case 13:
        return menu.sort_position();
    case 14:
        return menu.image();
    case 15:
        return menu.icon();
    case 16:
        return menu.icon_color();
    case 17:
        return menu.created_at();
    case 18:
        return menu.updated_at();
    case 19:
        return menu.deleted_at();
    case 20:
        return menu.measurement();
    case 21:
        return menu.description();
    case 22:
        return menu.compound();
    case 23:
        return menu.allergens();
    case 24:
        return menu.carbohydrate();
    case 25:
        return menu.fat();
    case 26:
        return menu.protein();
    case 27:
        return menu.kilocalories();
    case 28:
        return menu.kkt_payment_object_id();
    case 29:
        return menu.nomenclature_id();
    case 30:
        return menu.is_favorite();
    case 31:
        return menu.favorite_by();
    case 32:
        return menu.favorite_at();
    case 33:
        return menu.is_stopped();
    case 34:
        return menu.stopped_by();
    case 35:
        return menu.stopped_at();
    case 36:
        return menu.stopped_comment();
    default:
        return {};
    }
}
