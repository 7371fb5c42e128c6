#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>

class AppEnv;
class QJSEngine;
struct AppServices;

namespace Fuzz {

// The script engine of the process, standing for the QML engine of the program.
QJSEngine &scriptEngine();

// Reads a scanned text as the viewfinder page does, through the script engine's JSON.parse into the
// arguments its flows take. False for a text that is no JSON, which the page refuses.
bool readScannedJson(const uint8_t *data, size_t size, QJsonObject &args);

// Runs a flow as a QML view dispatches it: the request logged as the core logs it, the flow made by
// the factory and run, its answer handed to a script callback on the application's thread. Waits for
// the callback, turning the event loop and calling `turn` on every pass; a flow that never answers
// is a hang. Answers the callback's arguments as texts.
QStringList dispatch(const QString &name, const QJsonObject &args, AppEnv *env, const AppServices &services,
                     const std::function<void()> &turn = {});

} // namespace Fuzz
