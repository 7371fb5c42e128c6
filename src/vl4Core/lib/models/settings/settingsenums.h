#pragma once

#include <QMetaType>
#include <QString>

// How far a setting is meant for advanced users; a row is shown while its
// level is not above the model's threshold.
enum EUsefulTypes : qint32 { Basic = 0, Extended = 1, Expert = 2 };

// A special editor a setting asks for.
enum class WidgetType : qint32 { None = 0, Switch = 1, FilePicker = 2, CameraPicker = 3 };

QString widgetTypeText(WidgetType type);

Q_DECLARE_METATYPE(EUsefulTypes)
