#pragma once

#include "base/ipage.h"

#include <QHash>
#include <QJsonArray>
#include <QQmlEngine>
#include <QString>

class LocalSyncDBService;

// The sign-in side's controller: the caption of the table being downloaded, the version texts, the
// state of the link to the main cash desk, and what a support screen shows of the point, the
// terminal, the partner, the local networks and the changes not yet synchronised.
class AuthPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString loadingStatus READ loadingStatus NOTIFY loadingStatusChanged FINAL)
    Q_PROPERTY(QString pointName READ pointName NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString terminalName READ terminalName NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString domain READ domain NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString partner READ partner NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString email READ email NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString supportPhone READ supportPhone NOTIFY infoChanged FINAL)
    Q_PROPERTY(QJsonArray networkInfo READ networkInfo NOTIFY networkInfoChanged FINAL)
    Q_PROPERTY(QString shortVersionString READ shortVersionString NOTIFY shortVersionStringChanged FINAL)
    Q_PROPERTY(QString longVersionString READ longVersionString NOTIFY longVersionStringChanged FINAL)
    Q_PROPERTY(QString logo READ logo NOTIFY infoChanged FINAL)
    Q_PROPERTY(int countUnsyncEntity READ countUnsyncEntity NOTIFY countUnsyncEntityChanged FINAL)
    Q_PROPERTY(bool waiterConnected READ waiterConnected NOTIFY waiterConnectedChanged FINAL)
    Q_PROPERTY(bool firstSyncDone READ firstSyncDone NOTIFY firstSyncDoneChanged FINAL)
public:
    AuthPage(AppEnv *env, const PageServices &services, LocalSyncDBService *localSync, QObject *parent = nullptr);

    QString loadingStatus() const { return m_loadingStatus; }
    QString pointName() const;
    QString terminalName() const;
    QString domain() const;
    QString partner() const;
    QString email() const;
    QString supportPhone() const;
    QJsonArray networkInfo() const { return m_networkInfo; }
    QString shortVersionString() const { return m_shortVersionString; }
    QString longVersionString() const { return m_longVersionString; }
    QString logo() const;
    int countUnsyncEntity() const;
    bool waiterConnected() const;
    // The first synchronisation since the terminal was last paired has ended, so a page that
    // appears later still learns that the data is there.
    bool firstSyncDone() const { return m_firstSyncDone; }

signals:
    void loadingStatusChanged();
    void networkInfoChanged();
    void shortVersionStringChanged();
    void longVersionStringChanged();
    void infoChanged();
    void countUnsyncEntityChanged();
    void mqttIsConnectedChanged();
    void mqttIsEnabledChanged();
    void waiterConnectedChanged();
    void firstSyncDoneChanged();

public slots:
    void enabled() override {}
    void disabled() override {}

private:
    void tableSyncing(const QString &table);
    void setFirstSyncDone(bool done);

    QString m_loadingStatus;
    QJsonArray m_networkInfo;
    QString m_shortVersionString;
    QString m_longVersionString;
    LocalSyncDBService *m_localSync;
    QHash<QString, QString> m_tableCaptions;
    bool m_firstSyncDone = false;
};
