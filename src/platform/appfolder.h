#pragma once
// The program folder: every file of the system is found from here, never from the current folder.
#include <QString>
#include <QStringList>

namespace tavro {

// The folder of the running executable unless set (tests and tavro-setup point it elsewhere).
QString appFolder();
void setAppFolder(const QString& folder);

// Absolute path of a file or folder in the program folder ("Tavro.mdb", "DATA", "TEMP").
// The name must be relative and must not climb out of the folder ("..", absolute paths):
// such a name gives an empty path.
QString appFile(const QString& name);

// The path with every link on it resolved; parts that do not exist yet are appended as written
// (a link that points nowhere is followed to where it points). Empty when links loop.
QString resolvedPath(const QString& path);

// True when the path lies in the program folder as written, but the path or one of its folders
// below the program folder leads outside it through a link. Paths outside the program folder as
// written are not judged here. File helpers refuse to act on such a path.
bool leavesAppFolderThroughLink(const QString& path);
// The message for a refused path.
QString linkOutsideText(const QString& path);

// File and folder names the system keeps in the program folder.
namespace files {
inline constexpr const char* MainDb = "Tavro.mdb";
inline constexpr const char* MasterDb = "TavroMst.mdb";
inline constexpr const char* ZaikoDb = "Zaiko.mdb";
inline constexpr const char* MirudaDb = "Miruda.mdb";
inline constexpr const char* Ini = "Tavro.ini";
inline constexpr const char* ErrLog = "TavroErr.log";
inline constexpr const char* DebugLog = "TAVRO.LOG";
inline constexpr const char* UserDat = "USER.DAT";
inline constexpr const char* TempDat = "TEMP.DAT";
inline constexpr const char* TitlDat = "TITL.DAT";
inline constexpr const char* HyouVsg = "hyou.vsg";
inline constexpr const char* SyakenVsg = "Syaken.vsg";
inline constexpr const char* JibaiVsg = "Jibai.vsg";
inline constexpr const char* TempVsg = "Temp.vsg";
// The layout files of the layout-driven documents.
inline constexpr const char* LayoutHagakiBack = "HAGAKIPRN2.mdb";
inline constexpr const char* LayoutKeiCopy = "SyakenPrnKei97.mdb";
inline constexpr const char* LayoutKeiApplication = "KeiSinsei97.mdb";
inline constexpr const char* LayoutA4Copy = "SYAKENPRN97.mdb";
inline constexpr const char* LayoutJibai = "JIBAIPRN97.mdb";
inline constexpr const char* LayoutAddress = "hag97.mdb";
inline constexpr const char* Help = "TavroH.html";
inline constexpr const char* Components = "components.manifest";
inline constexpr const char* RunningLock = "Tavro.lock";
inline constexpr const char* DataDir = "DATA";
inline constexpr const char* TempDir = "TEMP";
inline constexpr const char* UserDir = "USER";
// The statutory fee lists: 自賠責保険料, 重量税, 代行料, 印紙料, 自動車税, JAF, 任意保険料, レバレート.
inline constexpr const char* FeeLists[] = {"JIBAI.TXT", "JYURYOU.TXT", "DAIKOU.TXT", "INSI.TXT",
                                           "JDOUSYA.TXT", "JAF.TXT", "NINI.TXT", "REVA.TXT"};
}  // namespace files

}  // namespace tavro
