#include <QApplication>

#include "app/EntrySequence.h"

// Creates the application object and returns RunProgram's result as the exit code.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return RunProgram(app);
}
