#include "platform/sjis.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tavro::sjis {

namespace {

// The Microsoft variant of Shift-JIS (NEC and IBM extensions, ～ as U+FF5E). ICU knows it under
// several names; take the first one this Qt accepts.
const char* codecName() {
    static const char* name = [] {
        for (const char* candidate : {"windows-31j", "CP932", "Shift_JIS"}) {
            if (QStringEncoder(candidate).isValid()) return candidate;
        }
        return "Shift_JIS";
    }();
    return name;
}

char32_t normalizedCodePoint(char32_t cp) {
    switch (cp) {
    case 0x301C: return 0xFF5E;  // 〜 → ～
    case 0x2212: return 0xFF0D;  // − → －
    case 0x2014: return 0x2015;  // — → ―
    case 0x00A2: return 0xFFE0;  // ¢ → ￠
    case 0x00A3: return 0xFFE1;  // £ → ￡
    case 0x00AC: return 0xFFE2;  // ¬ → ￢
    case 0x2016: return 0x2225;  // ‖ → ∥
    default: return cp;
    }
}

// Encodes one code point; false when CP932 has no form for it.
bool encodeCodePoint(char32_t cp, QByteArray& out) {
    if (cp < 0x80) {
        out.append(char(cp));
        return true;
    }
    QStringEncoder encoder(codecName(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&cp, 1));
    if (encoder.hasError() || bytes.isEmpty()) return false;
    out.append(bytes);
    return true;
}

}  // namespace

QString normalize(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        if (ch.isSurrogate()) continue;
        const char32_t mapped = normalizedCodePoint(ch.unicode());
        if (mapped != ch.unicode()) ch = QChar(char16_t(mapped));
    }
    return result;
}

bool canEncode(const QString& text) {
    bool ok = true;
    encode(text, &ok);
    return ok;
}

QByteArray encode(const QString& text, bool* ok, QChar replacement) {
    const QString source = normalize(text);
    if (ok) *ok = true;
    {
        QStringEncoder encoder(codecName(), QStringConverter::Flag::Stateless);
        QByteArray bytes = encoder.encode(source);
        if (!encoder.hasError()) return bytes;
    }
    // Something has no CP932 form: go character by character so that only those are replaced.
    QByteArray replacementBytes;
    if (!encodeCodePoint(normalizedCodePoint(replacement.unicode()), replacementBytes))
        replacementBytes = "?";
    QByteArray out;
    out.reserve(source.size() * 2);
    for (char32_t cp : source.toUcs4()) {
        if (!encodeCodePoint(cp, out)) {
            out.append(replacementBytes);
            if (ok) *ok = false;
        }
    }
    return out;
}

QString decode(const QByteArray& bytes) {
    QStringDecoder decoder(codecName(), QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int byteLength(const QString& text) {
    // CP932 has one-byte forms only for ASCII and half-width katakana; everything else (a
    // character without a form included, which is written as the two-byte 〓) takes two.
    int length = 0;
    for (char32_t cp : text.toUcs4()) {
        if (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F))
            length += 1;
        else
            length += 2;
    }
    return length;
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace tavro::sjis
