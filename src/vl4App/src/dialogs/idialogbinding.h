#pragma once

#include <QObject>
#include <QQmlEngine>

// The contract between compiled code and one QML dialog: code fills the binding's properties,
// connects to its answers and calls open(); the dialog opens on openRequested(), writes what the
// user edits back into the binding and answers by emitting the binding's signals itself.
class IDialogBinding : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit IDialogBinding(QObject *parent = nullptr) : QObject(parent) {}

    // Both may be called from any thread; the request is always emitted on the binding's thread.
    Q_INVOKABLE void open()
    {
        QMetaObject::invokeMethod(this, [this] { emit openRequested(); });
    }
    Q_INVOKABLE void close()
    {
        QMetaObject::invokeMethod(this, [this] { emit closeRequested(); });
    }

    // Whether a view shows this dialog (something listens for openRequested()); any thread.
    bool hasView() const { return isSignalConnected(QMetaMethod::fromSignal(&IDialogBinding::openRequested)); }

signals:
    void accepted();
    void rejected();
    void openRequested();
    void closeRequested();
};
