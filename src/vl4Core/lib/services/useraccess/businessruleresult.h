#pragma once

#include <QString>

// The answer of a business rule: allowed, or refused with the text shown to the user.
struct BusinessRuleResult
{
    QString message;
    bool allowed = false;
};
