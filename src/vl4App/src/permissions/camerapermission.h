#pragma once

#include <QObject>
#include <QQmlEngine>

// The camera permission as the views read it: its status with the platform when the view is made
// (the program asks for it once at start-up). A view runs the camera only while it is Granted.
class CameraPermission : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status CONSTANT FINAL)
public:
    enum Status { Undetermined, Granted, Denied };
    Q_ENUM(Status)

    explicit CameraPermission(QObject *parent = nullptr);

    Status status() const { return m_status; }

private:
    Status m_status = Undetermined;
};
