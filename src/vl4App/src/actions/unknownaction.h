#pragma once

#include "actions/iaction.h"

// Stands in for an event name that no action is registered under: it tells the waiter so and
// ends normally.
class UnknownAction : public IAction
{
    Q_OBJECT
public:
    using IAction::IAction;

    QFuture<void> run() override;
};
