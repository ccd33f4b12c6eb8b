#pragma once
// Process-wide values shared by every window: the database connection, the current customer and
// vehicle, the values pickers hand back, flags, and the program's folders. Used on the UI thread
// only; every value lives from start-up to the end of the process.
//
// Records with fields of their own (the settings record, the current vehicle, printer and font
// records, ...) are declared beside the code that owns them.
#include <QString>
#include <QtGlobal>

#include <memory>

#include "platform/database.h"

// Connection and settings.
extern std::unique_ptr<tavro::Database> g_DB;  // the one connection to Tavro.mdb
extern qint16 g_TaxRate;                       // consumption-tax percent

// Current selection and hand-back values.
extern qint32 g_KokyakuCode;     // current customer (the code a new one will get)
extern qint32 g_SyaryoID;        // current vehicle (the ID a new one will get)
extern qint32 g_PickCode;        // value handed back by a picker (0: cancelled) or to a child window
extern qint32 g_PickSyaryoID;    // vehicle chosen in the vehicle picker (0: cancelled)
extern qint16 g_KokyakuActive;   // 1 while a customer window is open
extern qint32 g_MaxKokyakuCode;  // highest customer code of the last next-code search
extern qint32 g_MaxSyaryoID;     // highest vehicle ID of the last next-ID search

// Flags and scratch values.
extern qint16 g_VerUpFlag;  // 1: customer, slip and payment operations open their own connection
extern qint16 g_NowYear;
extern qint16 g_NowMonth;
extern qint16 g_NowDay;
extern qint16 g_BirthYear;
extern qint16 g_BirthMonth;
extern qint16 g_BirthDay;

// The program's folders (set by pus_SetAppFolders), without a trailing separator.
extern QString g_AppPath;   // the program folder
extern QString g_DataPath;  // g_AppPath/DATA
extern QString g_TempPath;  // g_AppPath/TEMP
extern QString g_UserPath;  // g_AppPath/USER (never created)
extern QString g_IniFile;   // the INI file of the profile-string operations (g_AppPath/Tavro.ini)
