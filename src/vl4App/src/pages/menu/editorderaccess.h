#pragma once

#include "services/env/tableset.h"
#include "shared/servicelifetime.h"

#include <QObject>
#include <QString>

#include <memory>

class AppEnv;
class BusinessAccessService;

// Whether the order on the menu page may still be edited (the business rule on editing an order),
// kept up to date for the bill's edit controls: judged again on a pool thread whenever the selected
// order, its receipts or the shifts change, here or on another terminal, and announced when the
// answer changes, while the page is on screen (the bill is read nowhere else); a page shown again
// judges at once. A judgement that fails reads as "may not be edited" and is logged; nothing is
// thrown to the view. Until the first judgement ends, the order reads as not editable.
class EditOrderAccess : public QObject
{
    Q_OBJECT
public:
    // The rule is judged on a pool thread while the lifetime lets it reach the rules.
    EditOrderAccess(AppEnv *env, BusinessAccessService *rules, std::shared_ptr<ServiceLifetime> lifetime,
                    QObject *parent = nullptr);

    bool allowed() const { return m_allowed; }
    void setActive(bool active);

public slots:
    // Judges the order again; judgements asked for while one runs are made once after it.
    void refresh();

signals:
    void changed();

private:
    void tablesChanged(const TableSet &tables);
    void judged(bool allowed);

    AppEnv *m_env;
    BusinessAccessService *m_rules;
    std::shared_ptr<ServiceLifetime> m_lifetime;
    bool m_allowed = false;
    bool m_active = false;
    bool m_running = false;
    bool m_again = false;
};
