#pragma once
// Statutory amounts of a vehicle looked up in the rate tables of the main database: tonnage tax
// (T_重量税), compulsory-insurance premium (T_自賠責保険), prorated automobile tax (T_自動車税)
// and maintenance fees (T_車検整備). The vehicle forms put the vehicle's classification codes
// into g_ZeiCalc just before each lookup.
#include <QtGlobal>

// The vehicle-calculation record: the classification codes the lookups key on.
struct typZeiCalc {
    qint16 期間区分 = 0;  // term of the inspection period: 0, 1 or 2
    qint16 車種区分 = 0;  // vehicle class 1..18
    qint16 自事区分 = 0;  // 1 private, other values commercial
    qint16 排気適用 = 0;  // 1: the displacement class counts for class 2
    qint16 排気区分 = 0;  // displacement class
    qint16 重量区分 = 0;  // weight class
    qint16 積載区分 = 0;  // load class
    qint16 定員区分 = 0;  // seating-capacity class
};

extern typZeiCalc g_ZeiCalc;

// Percentages of the percentage tax, for light vehicles (classes 17, 18) and the others.
extern qint16 g_TaxRateLight;
extern qint16 g_TaxRateOther;

// Each lookup reads the first row (stored order) that applies and returns whole yen; 0 when no
// row or column applies. A database failure shows the database-error box and gives 0.
qint32 puf_Get重量税();
qint32 puf_Get自賠責(qint16 months);
qint32 puf_Get自動車税(qint16 registrationMonth);
qint32 puf_Get車検整備(qint16 kind);  // kind 0: inspection maintenance, other: delivery
qint32 puf_GetRateTax(qint32 amount, qint16 vehicleClass);
void pus_ClearZeiCalc();
