#pragma once
// The five modern eras as the system ships them. The era table M_年号 is seeded from this list;
// the fixed era path counts with its offsets and letters; and where the era table does not tell
// on which day an era began or ended (a table without first and last days), the change-over
// days come from here.

namespace tavro {

struct ModernEra {
    const char16_t* name;
    char letter;    // the letter of stock-vehicle dates and date boxes (R03/04/01)
    int offset;     // Gregorian year = era year + offset
    int firstYear;  // first Gregorian year
    int lastYear;   // last Gregorian year, 0 while running
    int firstDay;   // yyyymmdd
    int lastDay;    // yyyymmdd, 0 while running
};

// 明治 starts on 1868-01-01 as calendar software counts it.
inline constexpr ModernEra kModernEras[] = {
    {u"明治", 'M', 1867, 1868, 1912, 18680101, 19120729},
    {u"大正", 'T', 1911, 1912, 1926, 19120730, 19261224},
    {u"昭和", 'S', 1925, 1926, 1989, 19261225, 19890107},
    {u"平成", 'H', 1988, 1989, 2019, 19890108, 20190430},
    {u"令和", 'R', 2018, 2019, 0, 20190501, 0},
};

// The last era year a date takes. The running era has no last day in the era table, so its
// span is bounded here: the era form of the dates writes the era year in two places ("R 08/04/01"),
// and no era has run for a hundred years (the longest, 昭和, ran 64). A year beyond it is a typing
// slip (a digit typed into the era year), never a date the shop keeps.
inline constexpr int kLastEraYear = 99;

}  // namespace tavro
