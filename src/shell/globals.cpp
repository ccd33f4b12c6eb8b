/*
 * Defines the process-wide values declared in globals.h, each starting at zero or empty; the
 * database connection stays null until assigned.
 */
#include "shell/globals.h"

std::unique_ptr<tavro::Database> g_DB;
qint16 g_TaxRate = 0;

qint32 g_KokyakuCode = 0;
qint32 g_SyaryoID = 0;
qint32 g_PickCode = 0;
qint32 g_PickSyaryoID = 0;
qint16 g_KokyakuActive = 0;
qint32 g_MaxKokyakuCode = 0;
qint32 g_MaxSyaryoID = 0;

qint16 g_VerUpFlag = 0;
qint16 g_NowYear = 0;
qint16 g_NowMonth = 0;
qint16 g_NowDay = 0;
qint16 g_BirthYear = 0;
qint16 g_BirthMonth = 0;
qint16 g_BirthDay = 0;

QString g_AppPath;
QString g_DataPath;
QString g_TempPath;
QString g_UserPath;
QString g_IniFile;
