#pragma once

#include "base/ipage.h"
#include "pages/client/models/bonusprogrammodel.h"
#include "pages/client/models/clientviewmodel.h"
#include "pages/client/models/filterclientmodel.h"

#include <QJsonArray>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class AppEnv;
class CommonConfig;

// The guests screen's controller: the point's guests behind the search, the programmes a guest can
// be given, the selected order's guest, the phone countries of the guest form and the form's and
// card's fields as the point's guest-screen settings give them. The actions that attach a guest
// switch pageEnabled off while they work.
class ClientPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(FilterClientModel *filterClientModel READ filterClientModel CONSTANT FINAL)
    Q_PROPERTY(BonusProgramModel *bonusProgramModel READ bonusProgramModel CONSTANT FINAL)
    Q_PROPERTY(QString orderClientUuid READ orderClientUuid NOTIFY orderClientUuidChanged FINAL)
    Q_PROPERTY(QJsonArray phoneCountries READ phoneCountries NOTIFY phoneCountriesChanged FINAL)
    Q_PROPERTY(QVariantList guestFields READ guestFields NOTIFY guestFieldsChanged FINAL)
    Q_PROPERTY(bool isGuestCommentVisible READ isGuestCommentVisible NOTIFY isGuestCommentVisibleChanged FINAL)
    Q_PROPERTY(QVariantMap guestFieldVisibility READ guestFieldVisibility NOTIFY guestFieldVisibilityChanged FINAL)
    Q_PROPERTY(QStringList guestCardFields READ guestCardFields NOTIFY guestCardFieldsChanged FINAL)
    Q_PROPERTY(bool isGuestFormAvailable READ isGuestFormAvailable NOTIFY isGuestFormAvailableChanged FINAL)
    Q_PROPERTY(bool isGuestCommentRequired READ isGuestCommentRequired NOTIFY isGuestCommentRequiredChanged FINAL)
    Q_PROPERTY(bool pageEnabled READ isPageEnabled WRITE setPageEnabled NOTIFY pageEnabledChanged FINAL)
public:
    ClientPage(AppEnv *env, PageServices services, QObject *parent = nullptr);
    ~ClientPage() override;

    FilterClientModel *filterClientModel() { return &m_filterClientModel; }
    BonusProgramModel *bonusProgramModel() { return &m_bonusProgramModel; }
    ClientViewModel *clientViewModel() { return &m_clientViewModel; }
    QString orderClientUuid() const;
    QJsonArray phoneCountries() const { return m_phoneCountries; }
    QVariantList guestFields() const;
    bool isGuestCommentVisible() const;
    QVariantMap guestFieldVisibility() const;
    QStringList guestCardFields() const;
    bool isGuestFormAvailable() const;
    bool isGuestCommentRequired() const;
    bool isPageEnabled() const { return !pageLock()->isHeld(); }
    // Announces every write, also of the value held.
    void setPageEnabled(bool enabled);

    Q_INVOKABLE bool isValidEmail(QString email) const;


signals:
    void orderClientUuidChanged();
    void phoneCountriesChanged();
    void guestFieldsChanged();
    void isGuestCommentVisibleChanged();
    void guestFieldVisibilityChanged();
    void guestCardFieldsChanged();
    void isGuestFormAvailableChanged();
    void isGuestCommentRequiredChanged();
    void pageEnabledChanged();
    // A guest was attached to the order (by the list or by a scanned card).
    void clientSelected();

public slots:
    void enabled() override;
    void disabled() override;

private:
    void loadPhoneCountries(const CommonConfig &config);
    void announceGuestSettings();

    QJsonArray m_phoneCountries;
    BonusProgramModel m_bonusProgramModel;
    FilterClientModel m_filterClientModel;
    ClientViewModel m_clientViewModel;
};
