#include "logic/receiptitemviewlogic.h"

QString ReceiptItemViewLogic::groupIdColumn(bool grouping)
{
    if (!grouping)
        return QStringLiteral(" ri.uuid AS group_id ");
    // Joined with || and IFNULL rather than CONCAT (which this SQLite lacks): NULL parts read as
    // empty text in both forms, so the keys are the same.
    static const QString grouped = QStringLiteral(
        " CASE WHEN (m.is_bulk OR ri.is_recipe_change    OR kpo.system_code IN (31, 33) "
        "   OR NOT ( (n.sale_specification IS NULL OR n.sale_specification = '')  OR n.sale_specification = 'simple')) "
        " THEN ri.uuid  ELSE IFNULL(ri.menu_id, '') || '_' || IFNULL(ri.recipe_id, '') || '_' "
        "|| IFNULL(ri.menu_price + ri.recipe_price, '') || '_' || IFNULL(ri.discount_id, '') || '_' "
        "|| IFNULL(ri.discount_base_percent, '')  END AS group_id ");
    return grouped;
}
