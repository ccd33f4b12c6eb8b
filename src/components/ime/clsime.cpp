/*
 * Binds the input method's on/off state to one target widget and its focused descendants.
 * setTarget must come first, and until it succeeds IMEOpen reads closed and setIMEOpen does
 * nothing. setIMEOpen applies the state to the target and focused child, a focus watcher reapplies
 * it to later focused descendants, and release hands every touched widget back. The mode members
 * go through readModes and writeModes, which always read zero and fail.
 */
#include "components/ime/clsime.h"

#include "platform/inputmethod.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QInputMethod>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Conversion-mode bits and sentence modes.
constexpr quint32 kNative = 0x01;
constexpr quint32 kKatakana = 0x02;
constexpr quint32 kFullShape = 0x08;
constexpr quint32 kRoman = 0x10;
constexpr quint32 kSentence[] = {0x00, 0x01, 0x04, 0x08};  // none, plural clause, automatic, phrase predict

// The input method's own dialogs: the first tool present is started, none present does nothing.
void startTool(std::initializer_list<std::pair<const char*, const char*>> candidates) {
    // Tries each candidate in order and stops at the first that starts; a found tool that fails to
    // start falls through to the next.
    for (const auto& [program, mode] : candidates) {
        const QString name = QString::fromLatin1(program);
        // An absolute path is used only if that file is executable; a bare name is searched on the
        // executable search path.
        const QString path = name.startsWith(u'/') ? (QFileInfo(name).isExecutable() ? name : QString())
                                                    : QStandardPaths::findExecutable(name);
        if (path.isEmpty()) continue;
        QStringList args;
        if (mode) args << QString::fromLatin1(mode);
        if (QProcess::startDetached(path, args)) return;
    }
}

}  // namespace

clsIME::clsIME(QObject* parent) : tavro::IclsIME(parent) {
    // Read once here; Enabled, FileName and IMEName all report it, so an unset variable leaves the
    // object disabled.
    m_layout = qEnvironmentVariable("QT_IM_MODULE");
}

clsIME::~clsIME() { release(); }

void clsIME::release() {
    QObject::disconnect(m_focus);
    // Resets every widget opened or closed here to no input-method mode, skipping destroyed ones;
    // clearing m_context blocks IMEOpen and setIMEOpen until the next target.
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w) tavro::setImeMode(w, tavro::ImeMode::None);
    m_watched.clear();
    m_context = false;
}

void clsIME::setTarget(QWidget* lngNewTarget) {
    // Releasing first hands the previous target's widgets back before the new one is taken; a null
    // target leaves the object released.
    release();
    if (!lngNewTarget) {
        tavro::MsgBox(QStringLiteral("指定されたﾊﾝﾄﾞﾙは無効です"), tavro::vbCritical, QStringLiteral("IME制御ｸﾗｽﾗｲﾌﾞﾗﾘ"));
        return;
    }
    m_target = lngNewTarget;
    m_context = true;
    // Cleared so focus changes push no stale open state onto the new target before setIMEOpen is
    // called.
    m_openSet = false;
    // Cell editors come and go: whatever gets the focus inside the target takes the state last set.
    m_focus = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_openSet && now && m_target && (now == m_target || m_target->isAncestorOf(now))) applyTo(now);
    });
}

// Opening and closing is the shared input-method handling of a box: a closed box tells the input
// method it takes no text, and a composition open in it stays in it.
void clsIME::applyTo(QWidget* w) {
    if (!m_watched.contains(w)) m_watched << w;
    tavro::setImeMode(w, m_open ? tavro::ImeMode::On : tavro::ImeMode::Off);
}

bool clsIME::IMEOpen() const {
    if (!m_context || !m_target) return false;
    QWidget* focus = QApplication::focusWidget();
    // Reads the focused widget when it sits inside the target, otherwise the target itself.
    QWidget* w = focus && m_target->isAncestorOf(focus) ? focus : m_target.data();
    return w->testAttribute(Qt::WA_InputMethodEnabled);
}

void clsIME::setIMEOpen(bool tofNewValue) {
    if (!m_context || !m_target) return;
    m_open = tofNewValue;
    m_openSet = true;
    applyTo(m_target);
    QWidget* focus = QApplication::focusWidget();
    // The focused cell editor gets the state at once; later focus moves go through the watcher set
    // up in setTarget.
    if (focus && m_target->isAncestorOf(focus)) applyTo(focus);
}

QString clsIME::FileName() const { return m_layout; }

bool clsIME::Enabled() const { return !m_layout.isEmpty(); }

QString clsIME::IMEName() const { return m_layout; }

QString clsIME::Version() const { return {}; }

void clsIME::ShowProperty() {
    startTool({{"/usr/lib/mozc/mozc_tool", "--mode=config_dialog"}, {"ibus-setup", nullptr},
               {"fcitx5-configtool", nullptr}});
}

void clsIME::ShowDictionary() { startTool({{"/usr/lib/mozc/mozc_tool", "--mode=dictionary_tool"}}); }

void clsIME::ShowRegWord() { startTool({{"/usr/lib/mozc/mozc_tool", "--mode=word_register_dialog"}}); }

// The input method's modes cannot be reached from here: reads fail and leave 0, writes fail.
bool clsIME::readModes(quint32& conversion, quint32& sentence) const {
    conversion = 0;
    sentence = 0;
    return false;
}

bool clsIME::writeModes(quint32, quint32) { return false; }

bool clsIME::Roman() const {
    quint32 conversion, sentence;
    readModes(conversion, sentence);
    return conversion & kRoman;
}

void clsIME::setRoman(bool tofRomanMode) {
    quint32 conversion, sentence;
    readModes(conversion, sentence);
    // Asking for non-Roman returns here, since the read mode has no Roman bit; asking for Roman
    // reaches writeModes, which changes nothing.
    if (((conversion & kRoman) != 0) == tofRomanMode) return;
    conversion = tofRomanMode ? conversion | kRoman : conversion & ~kRoman;
    writeModes(conversion, sentence);
}

qint32 clsIME::ConvertMode() const {
    quint32 conversion, sentence;
    readModes(conversion, sentence);
    for (int i = 0; i < 4; ++i)
        if (sentence == kSentence[i]) return i + 1;
    return 0;
}

void clsIME::setConvertMode(qint32 lngNewCMode) {
    quint32 conversion, sentence;
    readModes(conversion, sentence);
    if (lngNewCMode >= 1 && lngNewCMode <= 4) sentence = kSentence[lngNewCMode - 1];
    writeModes(conversion, sentence);
}

qint32 clsIME::IMEMode() const {
    quint32 conversion, sentence;
    readModes(conversion, sentence);
    // Native without katakana gives 1; katakana gives 2 full-width or 4 half-width; neither bit
    // gives 3 full-width or 5 half-width, so a read of 0 gives 5.
    if (conversion & (kNative | kKatakana)) {
        if (!(conversion & kKatakana)) return 1;
        return conversion & kFullShape ? 2 : 4;
    }
    return conversion & kFullShape ? 3 : 5;
}

void clsIME::setIMEMode(qint32 lngNewMode) {
    quint32 conversion, sentence;
    readModes(conversion, sentence);
    switch (lngNewMode) {
    // Each case sets the bits IMEMode reads back as that number; any other number writes the modes
    // unchanged.
    case 1: conversion = (conversion & ~kKatakana) | kNative | kFullShape; break;
    case 2: conversion |= kNative | kKatakana | kFullShape; break;
    case 3: conversion = (conversion & ~(kNative | kKatakana)) | kFullShape; break;
    case 4: conversion = (conversion & ~kFullShape) | kNative | kKatakana; break;
    case 5: conversion &= ~(kNative | kKatakana | kFullShape); break;
    default: break;
    }
    writeModes(conversion, sentence);
}
