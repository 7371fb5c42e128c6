#include "shared/failurebox.h"

#include "services/logs/writelog.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace FailureBox {

bool hasDisplay()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

void show(const QString &title, const QString &text)
{
    if (hasDisplay()) {
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    QString record;
    QDebug(&record).nospace() << "[APPCORE] op=failureBox status=noDisplay title=" << title << " text=" << text;
    writeLog(record, QStringLiteral("failurebox"), QStringLiteral("FailureBox::show"), __LINE__, LogLevel::Critical);
}

} // namespace FailureBox
