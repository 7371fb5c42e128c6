#pragma once

#include <QJsonValue>
#include <QMetaProperty>
#include <QVariant>

// The JSON form of one value of a record's property, as the record's JSON form writes it.
QJsonValue entityJsonForm(const QMetaProperty &property, const QVariant &value);
