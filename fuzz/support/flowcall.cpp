/*
 * Turns raw input bytes into a flow's arguments and runs one flow through to its answer. Both
 * steps share one script engine: the bytes pass through its JSON.parse, and the answer comes back
 * through a script callback that fills a global array. dispatch polls that array, lets leftover
 * work finish and returns the first answer as texts.
 */
#include "flowcall.h"

#include "fuzzsupport.h"

#include "appcore/appservices.h"
#include "flows/flowfactory.h"
#include "flows/flowlog.h"
#include "flows/qmlflowcall.h"
#include "services/logs/writelog.h"

#include <QCoreApplication>
#include <QJSEngine>

#include <memory>

namespace Fuzz {

QJSEngine &scriptEngine()
{
    static QJSEngine *engine = new QJSEngine; // never destroyed, as the application object
    return *engine;
}

bool readScannedJson(const uint8_t *data, size_t size, QJsonObject &args)
{
    QJSEngine &engine = scriptEngine();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJSValue parsed = engine.globalObject()
                                .property(QStringLiteral("JSON"))
                                .property(QStringLiteral("parse"))
                                .call({QJSValue(text)});
    // An exception thrown by JSON.parse comes back from call() as an error value, so an empty
    // input ends here with args untouched.
    if (parsed.isError())
        return false;
    args = engine.fromScriptValue<QJsonObject>(parsed);
    return true;
}

QStringList dispatch(const QString &name, const QJsonObject &args, AppEnv *env, const AppServices &services,
                     const std::function<void()> &turn)
{
    QJSEngine &engine = scriptEngine();
    QJSValue answers = engine.newArray();
    engine.globalObject().setProperty(QStringLiteral("answers"), answers);
    // Each call pushes one array of its arguments as strings, so the length of `answers` counts
    // calls, not arguments: a call with (null, 5) leaves [["null", "5"]], and one without
    // arguments still ends the wait.
    const QJSValue callback = engine.evaluate(
        QStringLiteral("(function () { answers.push(Array.prototype.map.call(arguments, String)); })"));

    writeLog(FlowLog::request(name, args), QStringLiteral("fuzz"), QStringLiteral("dispatch"), __LINE__,
             LogLevel::Debug);
    QmlFlowCall::run(std::shared_ptr<IFlow>(FlowFactory::create(name, env, services, args)), name, callback);
    waitUntil(
        [&answers, &turn] {
            if (turn)
                turn();
            return answers.property(QStringLiteral("length")).toInt() > 0;
        },
        "a flow's answer");
    settle();
    QStringList texts;
    // Only the first call is read; later ones stay in the array.
    const QJSValue first = answers.property(0);
    const int count = first.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        texts.append(first.property(quint32(i)).toString());
    return texts;
}

} // namespace Fuzz
