#pragma once

#include <QMetaObject>
#include <QObject>

// A binding's property write, from any thread: carried out on the binding's thread (at once when
// the caller is there, queued otherwise), storing and announcing the value only when it differs.
template<typename Binding, typename T>
void postPropertyWrite(Binding *binding, T Binding::*member, T value, void (Binding::*notify)())
{
    QMetaObject::invokeMethod(binding, [binding, member, value = std::move(value), notify]() {
        if (binding->*member == value)
            return;
        binding->*member = value;
        emit(binding->*notify)();
    });
}
