#pragma once

#include "models/settings/amenu.h"

#include <QAbstractListModel>
#include <QHash>

// A settings tree shown as a flat, editable list for QML forms. Choosing a
// variant of a setting opens its group of settings below it and closes the
// others; a usefulness threshold hides the rows meant for advanced users.
class VLRecursiveSettingsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(EUsefulTypes minUsefulLevel READ minUsefulLevel WRITE setMinUsefulLevel NOTIFY minUsefulLevelChanged
                   FINAL)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        ValueRole,
        AdditionalDataRole,
        DataTypeRole,
        OptionsRole,
        LevelRole,
        IsTitleRole,
        IsRequiredRole,
        CommentRole,
        ErrorTextRole,
        IsLoadingRole,
        OnlyVariantsRole,
        WidgetTypeRole
    };

    explicit VLRecursiveSettingsModel(const AMenu& settings = AMenu(), QObject* parent = nullptr);
    ~VLRecursiveSettingsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    EUsefulTypes minUsefulLevel() const { return m_minUsefulLevel; }
    void setMinUsefulLevel(EUsefulTypes level);

    Q_INVOKABLE AMenu settings() const;
    Q_INVOKABLE void setSettings(const AMenu& newSettings);

    void rebuild();
    void refreshChangedRows();
    void clearErrors();
    void setErrors(const QHash<QString, QString>& errors);
    bool setRealValue(const QString& realName, const QVariant& value);

signals:
    void minUsefulLevelChanged();
    void settingValueChanged(QString name, QVariant value);

protected:
    // The model's own tree; whoever changes its shape calls rebuild() afterwards.
    AMenu& tree() { return m_tree; }

private:
    AMenu m_tree;
    QList<SettingsNode*> m_rows;
    EUsefulTypes m_minUsefulLevel = Extended;
};
