#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/TextAid.h"

// Where the exports of the lists go and what their files are called.

// The parts of an export file's name:
//     <title>[<separator><vehicle>][ (<dd-MM-yyyy hh-mm-ss>)].<extension>
struct ExportName {
    QString title;
    // The vehicle's display text as the window shows it; empty leaves it out with its separator.
    QString vehicle;
    QString separator = QStringLiteral(" "); // some exports use " - "
    // PDF names show a plate in parentheses: "[" and "]" of the vehicle text become "(" and ")".
    bool bracketsAsParentheses = false;
    // The moment in the name; an invalid one leaves the stamp out (the name then repeats, and a
    // new export replaces the older file).
    QDateTime stamp;
    QString extension; // without the dot
};

// The most bytes of UTF-8 a file name may take on the usual Linux file systems.
constexpr int MaxFileNameBytes = 255;

// The file name alone, sanitised so that it always names one file inside its folder, and at most
// MaxFileNameBytes bytes long: the stamp and the extension stay whole, the title and vehicle part is
// cut between whole characters.
QString ExportFileName(const ExportName& name);

// The export folder ([adresare] export), created with its parents when missing. Throws FileError
// when it is a file or cannot be created.
QString PrepareExportFolder();

// The full path of an export file in the prepared export folder. Throws FileError as above.
QString ExportFilePath(const ExportName& name);

enum class ExportOpens { File, Folder, Nothing };

// What an export shows once its file is written, and what it shows when it fails (the windows'
// WriteExport, gui/ExportWriting.h, shows it).
struct ExportOutcome {
    ExportOpens opens = ExportOpens::Folder;
    // The information box after a good write, such as LangKey{"Dialogs", "CSVCreatedSaved"}.
    std::optional<LangKey> createdInfo;
    // The operation text of the standard error box, section "Dialogs", such as
    // LangKey{"Dialogs", "CantCreateCSVFile"}.
    LangKey failure;
};
