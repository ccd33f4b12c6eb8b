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

}  // namespace tavro
