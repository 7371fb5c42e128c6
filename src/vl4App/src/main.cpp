#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "The terminal's start-up is not built yet; run the tests instead.\n";
    return 0;
}
