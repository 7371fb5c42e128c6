#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Kinds of push message a service reports; the core passes the value on without reading it.
enum PushType : int {
    PushInfo = 1,
    PushError = 3,
};

// The base of every service that the application core owns: the core starts and stops
// each one through these two slots, and shows the user what a service reports through
// its signals.
class IService : public QObject
{
    Q_OBJECT
public:
    explicit IService(QObject *parent = nullptr) : QObject(parent) {}

signals:
    // A failure to show to the user.
    void error(QString title, QString message);
    // A noteworthy event; force bypasses the thinning of repeated messages.
    void push(PushType type, QString log, bool force = false);
    // A yes/no question to the user; the callback receives the answer.
    void request(QString title, QString message, std::function<void(bool)> callback);

public slots:
    virtual void run() = 0;
    virtual void stop() = 0;
};
