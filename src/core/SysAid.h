#pragma once

#include <QString>

// Folders and version facts of the running system.
namespace SysAid {

// The per-user application-data folder (XDG data home), with a trailing "/"; empty when unknown.
QString getDataAplikaciPath();

// The private temporary folder of this user (created with mode 0700, owner checked), trailing "/".
// Empty when no such folder can be made safely.
QString GetTempDirectory();

// The settings window singles out one Windows version; no code here ever equals it.
inline int GetWinVersion()
{
    return 0;
}

// Folder of the running executable, trailing "/".
QString ProgramFolder();

// Folder of the shipped data files: "<program>/../share/vozlog/" when it holds lang/,
// otherwise the program folder.
QString ResourceFolder();

} // namespace SysAid

// The program's version: major, minor, release.
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 2;
constexpr int kVersionRelease = 0;
constexpr int kVersionCode = kVersionMajor * 10000 + kVersionMinor * 100 + kVersionRelease;
QString VersionText();      // "2.2"
QString VersionTextFull();  // "2.2.0"
