#pragma once

#include <QString>

// Keeps a long operation from running twice at once anywhere in the process. The guard claims the
// operation's name for as long as it lives; a second guard for a name already claimed does not get
// the claim, and its owner refuses to run instead of waiting.
//
//     OperationGuard guard(QStringLiteral("open_general_shift"));
//     if (!guard.acquired())
//         throw TextException(...);      // another run is under way
//     ... the operation; the claim ends with the scope, also when it is left by an exception ...
class OperationGuard
{
public:
    explicit OperationGuard(QString name);
    ~OperationGuard();

    OperationGuard(const OperationGuard &) = delete;
    OperationGuard &operator=(const OperationGuard &) = delete;

    bool acquired() const { return m_acquired; }

private:
    QString m_name;
    bool m_acquired = false;
};
