/*
 * Reads postal data over one Database connection and cuts typed addresses into prefecture, city
 * and town. Lookup keeps the prefecture list once it has been read. Before a prefecture's name is
 * put into SQL as a table name, cities, towns and byAddress check it against that list. Each query
 * sits in a try that turns a DbError into an empty answer, and entries turns any result set into
 * Entry rows. parseAddress and defaultArea take the longest listed name that begins the text,
 * using the city lists from cities.
 */
#include "common/postal.h"

namespace tavro::postal {

QString generalTown() { return QStringLiteral("以下に掲載がない場合"); }
QString generalReading() { return QStringLiteral("ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ"); }

QStringList kanaRowTerms(int row) {
    // ｲｶﾆ keeps the city's general row in every kana row (row あ has it through ｲ).
    static const QStringList rows[10] = {
        {QStringLiteral("ｱ"), QStringLiteral("ｲ"), QStringLiteral("ｳ"), QStringLiteral("ｴ"), QStringLiteral("ｵ")},
        {QStringLiteral("ｶ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ｷ"), QStringLiteral("ｸ"), QStringLiteral("ｹ"),
         QStringLiteral("ｺ")},
        {QStringLiteral("ｻ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ｼ"), QStringLiteral("ｽ"), QStringLiteral("ｾ"),
         QStringLiteral("ｿ")},
        {QStringLiteral("ﾀ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ﾁ"), QStringLiteral("ﾂ"), QStringLiteral("ﾃ"),
         QStringLiteral("ﾄ")},
        {QStringLiteral("ﾅ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ﾆ"), QStringLiteral("ﾇ"), QStringLiteral("ﾈ"),
         QStringLiteral("ﾉ")},
        {QStringLiteral("ﾊ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ﾋ"), QStringLiteral("ﾌ"), QStringLiteral("ﾍ"),
         QStringLiteral("ﾎ")},
        {QStringLiteral("ﾏ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ﾐ"), QStringLiteral("ﾑ"), QStringLiteral("ﾒ"),
         QStringLiteral("ﾓ")},
        {QStringLiteral("ﾔ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ﾕ"), QStringLiteral("ﾖ")},
        {QStringLiteral("ﾗ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ﾘ"), QStringLiteral("ﾙ"), QStringLiteral("ﾚ"),
         QStringLiteral("ﾛ")},
        {QStringLiteral("ﾜ"), QStringLiteral("ｲｶﾆ"), QStringLiteral("ｳｨ"), QStringLiteral("ｳｪ"), QStringLiteral("ｦ")},
    };
    // A row outside 0..9 gives an empty list, which towns reads as no kana filter at all.
    if (row < 0 || row > 9) return {};
    return rows[row];
}

QString sevenDigits(const QVariant& stored) {
    // Invalid and Null variants are answered before toString, so a Null column never becomes text.
    if (!stored.isValid() || stored.isNull()) return {};
    QString s = stored.toString().trimmed();
    if (s.isEmpty()) return {};
    bool allDigits = true;
    for (const QChar c : s)
        if (c < u'0' || c > u'9') allDigits = false;
    // Only an all-digit text shorter than seven is padded: a code stored as the number 600001
    // reads "600001" and becomes "0600001". A text with a hyphen or other non-digit, or one
    // already seven long or longer, comes back only trimmed.
    if (allDigits && s.size() < 7) s = s.rightJustified(7, u'0');
    return s;
}

namespace {

// Full-width digits U+FF10..U+FF19 count too, so a town ends at the first digit of either width.
bool isDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= QChar(0xFF10) && c <= QChar(0xFF19)); }

// The longest name of the list that begins text (empty when none does).
QString longestPrefix(const QString& text, const QStringList& names) {
    QString best;
    for (const auto& raw : names) {
        const QString n = raw.trimmed();
        // Only a strictly longer match replaces the best one, so of two matches of equal length
        // the one earlier in the list wins. For "京都府京都市" with names "京都" and "京都府" the result is
        // "京都府".
        if (!n.isEmpty() && n.size() > best.size() && text.startsWith(n)) best = n;
    }
    return best;
}

// The city part by the characters of the address when the city list does not know the city.
QString cityByCharacters(const QString& rest) {
    auto upTo = [&rest](QChar c) {
        const int i = rest.indexOf(c);
        // The cut keeps the character searched for: for "横浜市中区本町" the ward cut gives "横浜市中区", and
        // with no 区 the cut ends at the 市.
        return i < 0 ? QString() : rest.left(i + 1);
    };
    if (rest.contains(u'市')) {
        const QString ward = upTo(u'区');
        return ward.isEmpty() ? upTo(u'市') : ward;
    }
    if (rest.contains(u'郡')) {
        const QString town = upTo(u'町');
        // With no 市 but a 郡, the city runs to the first 町, else to the first 村, else it is empty.
        return town.isEmpty() ? upTo(u'村') : town;
    }
    return upTo(u'区');
}

}  // namespace

Address parseAddress(const QString& text, const QStringList& prefectures, const QString& defaultPrefecture,
                     const CityList& citiesOf) {
    const QString t = text.trimmed();
    Address a;
    a.prefecture = longestPrefix(t, prefectures);
    QString rest = t.mid(a.prefecture.size());
    // The default is put in only after rest was cut, so when no prefecture begins the text the
    // whole text stays the rest.
    if (a.prefecture.isEmpty()) a.prefecture = defaultPrefecture;

    a.city = citiesOf ? longestPrefix(rest, citiesOf(a.prefecture)) : QString();
    if (a.city.isEmpty()) a.city = cityByCharacters(rest);
    // Either way the city is a prefix of rest, so cutting by its length leaves what follows it.
    rest = rest.mid(a.city.size());

    int end = 0;
    while (end < rest.size() && !isDigit(rest.at(end))) ++end;
    a.town = rest.left(end);
    return a;
}

void Lookup::setDatabase(Database* db) {
    m_db = db;
    m_prefectures.clear();
    // Clearing the flag makes the next prefectures() call read the list of the new connection.
    m_prefecturesRead = false;
}

QStringList Lookup::prefectures() {
    // A failed read leaves the flag unset, so this call answers the still-empty list and the next
    // call queries again.
    if (m_prefecturesRead || !m_db) return m_prefectures;
    try {
        auto rs = m_db->query(QStringLiteral("SELECT 県名 FROM M_県名選択 WHERE 表示区分 = -1 AND 表示順位 >= 1 "
                                             "ORDER BY 表示順位"));
        QStringList names;
        for (; !rs.eof(); rs.moveNext()) {
            const QString n = rs[QStringLiteral("県名")].toString().trimmed();
            if (!n.isEmpty()) names << n;
        }
        m_prefectures = names;
        m_prefecturesRead = true;
    } catch (const DbError&) {
        // Unreadable list: no prefecture, so no prefecture table is ever named.
    }
    return m_prefectures;
}

bool Lookup::isPrefecture(const QString& name) { return !name.isEmpty() && prefectures().contains(name); }

QStringList Lookup::cities(const QString& prefecture) {
    QStringList out;
    if (!m_db || !isPrefecture(prefecture)) return out;
    try {
        // The name has passed isPrefecture and is quoted, so only a listed prefecture is ever used
        // as a table.
        auto rs = m_db->query(QStringLiteral("SELECT 市 FROM %1 ORDER BY 公共団体CD, rowid").arg(quoteName(prefecture)));
        QString last;
        bool any = false;
        for (; !rs.eof(); rs.moveNext()) {
            const QString city = rs[QStringLiteral("市")].toString().trimmed();
            // Only adjacent repeats are skipped; the order by 公共団体CD and rowid keeps a city's rows
            // together. "any" lets the first row through even when its city is empty, which equals
            // the initial last.
            if (any && city == last) continue;
            out << city;
            last = city;
            any = true;
        }
    } catch (const DbError&) {
        // A failure partway through drops the rows already read as well.
        return {};
    }
    return out;
}

std::vector<Entry> Lookup::entries(const QString& sql, const QVariantList& binds) {
    std::vector<Entry> out;
    if (!m_db) return out;
    try {
        auto rs = m_db->query(sql, binds);
        const QStringList fields = rs.fieldNames();
        // Whether the statement selected 県 decides the text: byCode, byOldCode and byAddress get
        // 県+市+町村, while towns selects only 町村 and so gets the town alone.
        const bool whole = fields.contains(QStringLiteral("県"));
        for (; !rs.eof(); rs.moveNext()) {
            Entry e;
            if (whole)
                e.text = rs[QStringLiteral("県")].toString() + rs[QStringLiteral("市")].toString() +
                         rs[QStringLiteral("町村")].toString();
            else
                e.text = rs[QStringLiteral("町村")].toString();
            // sevenDigits gives back the leading zeros of a code stored as a number.
            e.code = sevenDigits(rs[QStringLiteral("新郵便")]);
            out.push_back(e);
        }
    } catch (const DbError&) {
        return {};
    }
    return out;
}

std::vector<Entry> Lookup::towns(const QString& prefecture, const QString& city, int row) {
    if (!isPrefecture(prefecture)) return {};
    QString sql = QStringLiteral("SELECT 町村, 新郵便 FROM %1 WHERE 市 = ?").arg(quoteName(prefecture));
    QVariantList binds{city};
    const QStringList terms = kanaRowTerms(row);
    // Each term adds one LIKE on 町村ｶﾅ with a pattern built by likePattern from the term and '*'.
    // The LIKEs are joined by OR in parentheses after the city test. Row 1 has six terms, so the
    // statement binds seven values: the city and six patterns.
    if (!terms.isEmpty()) {
        QStringList likes;
        for (const auto& term : terms) {
            likes << QStringLiteral("町村ｶﾅ LIKE ?") + QLatin1String(LikeEscape);
            binds << likePattern(term + u'*');
        }
        sql += QStringLiteral(" AND (") + likes.join(QStringLiteral(" OR ")) + u')';
    }
    sql += QStringLiteral(" ORDER BY rowid");
    return entries(sql, binds);
}

std::vector<Entry> Lookup::byCode(const QString& digits, bool whole) {
    // A whole code is compared with =; otherwise a LIKE on the digits followed by '*' finds every
    // code that begins with them.
    if (whole)
        return entries(QStringLiteral("SELECT 県, 市, 町村, 新郵便 FROM D_YUBIN WHERE 新郵便 = ? ORDER BY rowid"), {digits});
    return entries(QStringLiteral("SELECT 県, 市, 町村, 新郵便 FROM D_YUBIN WHERE 新郵便 LIKE ?") +
                       QLatin1String(LikeEscape) + QStringLiteral(" ORDER BY rowid"),
                   {likePattern(digits + u'*')});
}

std::vector<Entry> Lookup::byOldCode(const QString& digits) {
    return entries(QStringLiteral("SELECT 県, 市, 町村, 新郵便 FROM D_YUBIN WHERE 前郵便 = ? ORDER BY rowid"), {digits});
}

bool Lookup::hasOldCodes() {
    if (!m_db) return false;
    try {
        // Any row with a non-empty 前郵便 counts; a failed query reads as none.
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM D_YUBIN WHERE 前郵便 IS NOT NULL AND 前郵便 <> ''")).toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

std::vector<Entry> Lookup::byAddress(const Address& address) {
    if (!isPrefecture(address.prefecture)) return {};
    return entries(QStringLiteral("SELECT 県, 市, 町村, 新郵便 FROM %1 WHERE 市 = ? AND 町村 LIKE ?")
                           .arg(quoteName(address.prefecture)) +
                       QLatin1String(LikeEscape) + QStringLiteral(" ORDER BY rowid"),
                   {address.city, likePattern(address.town + u'*')});
}

QString Lookup::generalCode(const Address& address) {
    if (!m_db) return {};
    try {
        // scalar answers one value; a Null answer becomes an empty code through sevenDigits.
        return sevenDigits(m_db->scalar(QStringLiteral("SELECT 新郵便 FROM 以外郵便 WHERE 県 = ? AND 市 = ? ORDER BY rowid"),
                                        {address.prefecture, address.city}));
    } catch (const DbError&) {
        return {};
    }
}

Lookup::Area Lookup::defaultArea() {
    Area area;
    const QStringList prefs = prefectures();
    if (prefs.isEmpty()) return area;
    QString shop;
    if (m_db) {
        try {
            shop = m_db->scalar(QStringLiteral("SELECT 住所1 FROM T_基本設定 ORDER BY rowid LIMIT 1")).toString();
        } catch (const DbError&) {
        }
    }
    // The settings' address chooses the area only when it begins with a listed prefecture. That
    // prefecture is also passed as the default, so parseAddress finds the same one.
    const QString pref = longestPrefix(shop.trimmed(), prefs);
    if (!pref.isEmpty()) {
        const Address a = parseAddress(shop, prefs, pref, [this](const QString& p) { return cities(p); });
        area.prefecture = a.prefecture;
        const QStringList list = cities(a.prefecture);
        // A city missing from the prefecture's list, such as one cut by its characters, falls back
        // to the first listed city; an empty list gives an empty city.
        area.city = list.contains(a.city) ? a.city : list.value(0);
    } else {
        // An unreadable or unrecognised shop address gives the first listed prefecture.
        area.prefecture = prefs.first();
        area.city = cities(area.prefecture).value(0);
    }
    return area;
}

}  // namespace tavro::postal
