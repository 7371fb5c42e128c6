#pragma once

#include <QObject>

// The meta-object side of every environment value: templates cannot carry
// signals, so all variables announce their changes through this base.
class PrivateEnvVariable : public QObject
{
    Q_OBJECT
public:
    explicit PrivateEnvVariable(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void changed();
};
