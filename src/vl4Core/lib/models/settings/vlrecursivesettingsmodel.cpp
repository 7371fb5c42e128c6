#include "models/settings/vlrecursivesettingsmodel.h"

VLRecursiveSettingsModel::VLRecursiveSettingsModel(const AMenu& settings, QObject* parent)
    : QAbstractListModel(parent), m_tree(settings)
{
    rebuild();
}

VLRecursiveSettingsModel::~VLRecursiveSettingsModel() = default;

int VLRecursiveSettingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VLRecursiveSettingsModel::data(const QModelIndex& index, int role) const
{
    if (index.parent().isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const SettingsNode* node = m_rows.at(index.row());
    switch (role) {
    case NameRole: return node->name();
    case ValueRole: return node->value();
    case AdditionalDataRole: return node->realValue();
    case DataTypeRole: return node->value().isValid() ? QString::fromLatin1(node->value().typeName()) : QString();
    case OptionsRole: return node->menuNames();
    case LevelRole: return node->level();
    case IsTitleRole: return node->isTitle();
    case IsRequiredRole: return node->isRequired();
    case CommentRole: return node->comment();
    case ErrorTextRole: return node->errorText();
    case IsLoadingRole: return node->isLoading();
    case OnlyVariantsRole: return node->onlyVariants();
    case WidgetTypeRole: return node->widgetTypeName();
    default: return {};
    }
}

bool VLRecursiveSettingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != ValueRole)
        return true;
    if (index.parent().isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return false;
    SettingsNode* node = m_rows.at(index.row());
    node->setValue(value);
    node->setErrorText(QString());
    const QString name = node->name();
    // Choosing another variant opens another branch below the node.
    if (node->hasVariants()
        && (node->menuNames().contains(value.toString()) || QLatin1String(value.typeName()) == QLatin1String("bool")))
        rebuild();
    emit settingValueChanged(name, value);
    return true;
}

QHash<int, QByteArray> VLRecursiveSettingsModel::roleNames() const
{
    return {{NameRole, "name"},           {ValueRole, "value"},         {AdditionalDataRole, "additionalData"},
            {DataTypeRole, "dataType"},   {OptionsRole, "options"},     {LevelRole, "level"},
            {IsTitleRole, "isTitle"},     {IsRequiredRole, "isRequired"}, {CommentRole, "comment"},
            {ErrorTextRole, "errorText"}, {IsLoadingRole, "isLoading"}, {OnlyVariantsRole, "onlyVariants"},
            {WidgetTypeRole, "widgetType"}};
}

void VLRecursiveSettingsModel::setMinUsefulLevel(EUsefulTypes level)
{
    if (level == m_minUsefulLevel)
        return;
    m_minUsefulLevel = level;
    rebuild();
    emit minUsefulLevelChanged();
}

AMenu VLRecursiveSettingsModel::settings() const
{
    // A copy of its own: the rows point into the model's tree, which must never
    // share its storage with a copy that someone else may change.
    AMenu copy = m_tree;
    copy.detachTree();
    return copy;
}

void VLRecursiveSettingsModel::setSettings(const AMenu& newSettings)
{
    m_tree = newSettings;
    rebuild();
}

void VLRecursiveSettingsModel::rebuild()
{
    beginResetModel();
    m_tree.detachTree();
    m_rows.clear();
    for (SettingsNode* node : m_tree.visibleNodes())
        if (qint32(node->usefulLevel()) <= qint32(m_minUsefulLevel))
            m_rows.append(node);
    endResetModel();
}

void VLRecursiveSettingsModel::refreshChangedRows()
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row)->onlyVariants())
            emit dataChanged(index(row), index(row), {});
}

void VLRecursiveSettingsModel::clearErrors()
{
    for (SettingsNode* node : m_tree.visibleNodes())
        node->setErrorText(QString());
}

void VLRecursiveSettingsModel::setErrors(const QHash<QString, QString>& errors)
{
    for (auto it = errors.cbegin(); it != errors.cend(); ++it)
        for (SettingsNode* node : m_tree.findAll(it.key()))
            node->setErrorText(it.value());
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {ErrorTextRole});
}

bool VLRecursiveSettingsModel::setRealValue(const QString& realName, const QVariant& value)
{
    bool set = false;
    for (SettingsNode* node : m_tree.findAll(realName)) {
        if (node->hasVariants() && value.typeId() != QMetaType::Bool) {
            const QVariant chosen = node->variantForRealValue(value);
            if (!chosen.isValid())
                continue;
            node->setValue(chosen);
        } else {
            node->setValue(value);
        }
        set = true;
    }
    return set;
}
