// The program's start as far as an update goes: settles the stage beside the program file given, as the
// program does before anything else. Arguments: the program file, the archive folder, the milliseconds after
// which a settling is noted as slow. It answers with the outcome as its exit code (0 nothing, 1 the new
// build, 2 the old build, 3 unsettled, 4 an install at work); with "--as-program" first it goes on as the
// program's main() does instead, and where the program would go on running it runs the program file given,
// in its place.
#include "services/updater/updatestage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool asProgram = arguments.value(0) == QLatin1String("--as-program");
    if (asProgram)
        arguments.removeFirst();
    const QString program = arguments.value(0);
    const QString archives = arguments.value(1);
    const int slowAfterMs = arguments.value(2, QStringLiteral("60000")).toInt();
    if (!asProgram)
        return int(UpdateStage::settle(program, archives, slowAfterMs));
    if (!UpdateStage::settleForStart(program, {}, archives, slowAfterMs))
        return 0;
    return QProcess::execute(program, {});
}
