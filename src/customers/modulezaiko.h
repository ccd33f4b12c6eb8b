#pragma once
// The stock module: moves rows of the stock tables (T_在庫車両, T_仕入先, T_車両写真,
// D_在庫車両LINK) into and out of the process-wide stock records (common/vehicle_stock.h) and the
// supplier fields of g_Kokyaku.
//
// Every operation runs on g_DB, catches its own failures, reports them with one OK box and
// returns its failure value (false, 0, or an empty text). A writer then stores nothing; a reader
// keeps the fields it filled before the failure.
//
// Texts are stored with one blank appended (so no stored text is empty) and read back trimmed.
// Text arguments are bound values, and names are compared without trailing blanks, so rows this
// module stored are found by the text they were written from.
#include <QString>
#include <QtGlobal>

// ---- Stock vehicles (T_在庫車両, g_ZaikoSyaryo) ----
bool puf_Zai_車両Add();                      // a new row with 車両ID = g_ZaikoSyaryoID
bool puf_Zai_車両Edit(qint32 vehicleId);     // false (no box) when there is no such row
bool puf_Zai_車両DataGet(qint32 vehicleId);  // false (no box) when there is no such row
// Finds a row with this registration number and asks whether to copy it (Yes), refer to it (No:
// g_ZaikoSyaryoID := its 車両ID) or neither (Cancel: false, nothing filled). False without a box
// when there is none.
bool puf_Zai_車両Check(const QString& upper, qint32 serial);
bool puf_Zai_車両Del(qint32 vehicleId);
qint32 puf_GetMax車両ID();

// ---- Suppliers (T_仕入先, supplier fields of g_Kokyaku, g_ZaikoSiire) ----
bool puf_Zai_顧客Add();  // a new row with ID = g_ZaikoSiireID
bool puf_Zai_顧客edit(qint32 id);
bool puf_Zai_顧客DataGet(qint32 id);
// Mode 0 by name (名前1), mode 1 by reading (ふりがな), any other mode the first row.
bool puf_Zai_顧客Find(qint16 mode, const QString& text);
// As puf_Zai_車両Check for a supplier name; No sets g_ZaikoSiireID to the row's ID.
bool puf_Zai_顧客Check(const QString& name);
bool puf_Zai_顧客Del(qint32 id);
qint32 puf_GetMax仕入先ID();

// ---- Photos (T_車両写真, g_ZaikoPhoto) ----
bool puf_写真DataAddEdit(qint32 vehicleNo);  // adds the vehicle's row (with a new ID) or edits it
bool puf_写真DataGet(qint32 vehicleNo);
bool puf_写真DataChek(qint32 vehicleNo);  // the vehicle has a photo row
QString puf_Get写真FNM(qint32 vehicleNo);  // first file name; " " when there is none
bool puf_写真DataDel(qint32 vehicleNo);    // false without a box on failure
qint32 puf_GetLast写真ID();

// ---- Stock links (D_在庫車両LINK, g_ZaikoLink) ----
bool puf_在庫車両LINKAdd();  // a new row (with a new CD) with LID = g_ZaikoLID
bool puf_在庫車両LINKEdit(qint32 cd);
// The row with this LID, and 在庫区分 = stockKind when stockKind is not 0.
bool puf_在庫車両DataGet(qint32 lid, qint16 stockKind);
// Deletes the row and renumbers the rest 1, 2, 3 ... in one transaction. True when rows remain;
// False when the table is left empty (the row is deleted all the same) or on failure (box).
bool puf_在庫車両LINKDel(qint32 lid);
qint32 puf_GetMaxLID();
qint16 puf_GetMaxLIDInt();  // fails (box, 0) when the highest LID does not fit 16 bits
