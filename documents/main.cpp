// Writes the documents shipped with the program into the folder named by its one argument.

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "Documents.h"
#include "core/Errors.h"

int main(int argc, char* argv[])
{
    // Fonts are all it needs of a windowing system, so it runs where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The workbook writer keeps its temporary files in the user's runtime folder; a build
    // without a session has none, so it gets one of its own for this run.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", qPrintable(arguments.value(0)));
        return 2;
    }
    const QString folder = QDir(arguments[1]).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    try {
        Documents::writeAccidentRecord(folder);
        Documents::writeFirstAid(folder);
        Documents::writeVehicleLoanForms(folder);
        Documents::writeLicenceGroups(folder);
        Documents::writeAlcoholmeters(folder);
    } catch (const VozlogError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
