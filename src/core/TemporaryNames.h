#pragma once

#include <array>

#include <QString>

// Every name the program gives a file or folder of its own that it removes again once done with
// it. A program that ends without its clean-up (killed, a power cut) leaves them behind, and a
// later start removes them (core/Leftovers.h): that start knows exactly the names declared here,
// and the code that makes such a file builds its name from its declaration here, so a temporary
// name made anywhere else would stay for good.
namespace TemporaryNames
{

// Where a name is made.
enum class Place {
    AnyFolder,       // beside any file the program writes, wherever that is
    PrivateFolder,   // only in the private temporary folder
    MaintenanceWork, // only in the maintenance's work folder (store/DatabaseMaintenance.h)
};

// What stands between a name's prefix and its suffix.
enum class Varying {
    Nothing,            // a fixed name
    SmallLettersDigits, // `length` small letters or digits
    LettersDigits,      // `length` letters or digits (what mkstemp, mkdtemp and QTemporaryFile put)
    ProcessId,          // the id of the process that made it
};

struct Pattern {
    const char* prefix;
    Varying varying;
    int length;
    const char* suffix;
    bool folder; // a folder with the maker's files in it
    Place place;

    // Whether `name` (a name in a folder, no path) is one of this pattern.
    bool matches(const QString& name) const;
    // The name with `part` for what varies.
    QString with(const QString& part) const;
    // The name with `length` X for what varies: the template mkstemp, mkdtemp and QTemporaryFile
    // fill in. A fixed name as it is.
    QString templateName() const;
};

// The temporary file of a whole-file save beside its target (core/WholeFileSave.h).
inline constexpr Pattern kWholeFileSave{".vozlog-",      Varying::SmallLettersDigits, 8, ".tmp", false,
                                        Place::AnyFolder};
// The folder of a whole-file save whose writer makes the file at a path of its own.
inline constexpr Pattern kWholeFileSaveFolder{".vozlog-", Varying::LettersDigits, 6, "",
                                              true,       Place::AnyFolder};
// The workbook the Excel writer builds before it is saved to its place (output/XlsxWriter.h).
inline constexpr Pattern kXlsxWorkbook{"workbook-", Varying::LettersDigits, 6, ".xlsx",
                                       false,       Place::PrivateFolder};
// The engine's backup that the database maintenance restores from.
inline constexpr Pattern kMaintenanceBackup{"vl.fbk", Varying::Nothing, 0, "", false, Place::MaintenanceWork};
// A work file in the private folder that no run leaves in use at its end.
inline constexpr Pattern kWorkFile{"vl_temp_file.tmp", Varying::Nothing, 0, "", false, Place::PrivateFolder};
// The copies of shown documents, one folder per running process (core/SysAid.h). They go by a
// rule of their own, SysAid::RemoveLeftoverTemporaryCopies: the folder of a process that no longer
// runs, whether or not other programs run meanwhile. The start's clean-up of folders leaves them.
inline constexpr Pattern kDocumentCopies{"copies-", Varying::ProcessId, 0, "", true, Place::PrivateFolder};

inline constexpr std::array kAll{kWholeFileSave, kWholeFileSaveFolder, kXlsxWorkbook, kMaintenanceBackup,
                                 kWorkFile,      kDocumentCopies};

} // namespace TemporaryNames
