#pragma once
// clsIME: opens and closes the input method of one target widget (a grid: its cell editors
// included) and reports what can be known about the input method.
//
// Linux input methods (IBus, Fcitx) let a program switch input-method handling on and off per
// widget, nothing more: the conversion and sentence modes can be neither read nor set, so those
// members behave as a failed call does (modes read as 0, writes change nothing).
#include "platform/components.h"

#include <QList>
#include <QPointer>

class clsIME : public tavro::IclsIME {
public:
    explicit clsIME(QObject* parent = nullptr);
    ~clsIME() override;

    void ShowProperty() override;
    void ShowDictionary() override;
    void ShowRegWord() override;
    bool IMEOpen() const override;
    void setIMEOpen(bool tofNewValue) override;
    void setTarget(QWidget* lngNewTarget) override;
    QString FileName() const override;
    bool Enabled() const override;
    QString IMEName() const override;
    QString Version() const override;
    bool Roman() const override;
    void setRoman(bool tofRomanMode) override;
    qint32 ConvertMode() const override;
    void setConvertMode(qint32 lngNewCMode) override;
    qint32 IMEMode() const override;
    void setIMEMode(qint32 lngNewMode) override;

private:
    void release();
    void applyTo(QWidget* w);
    bool readModes(quint32& conversion, quint32& sentence) const;
    bool writeModes(quint32 conversion, quint32 sentence);

    QString m_layout;               // the input method in use when the object was made
    QPointer<QWidget> m_target;     // target window
    bool m_context = false;         // holding the target's input handling
    bool m_openSet = false;         // IMEOpen was set: focus moving inside the target follows it
    bool m_open = false;
    QMetaObject::Connection m_focus;
    QList<QPointer<QWidget>> m_watched;  // widgets opened or closed here
};
