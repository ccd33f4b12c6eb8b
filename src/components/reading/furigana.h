#pragma once
// FuriGana: the reading-capture control. A reading box (Text2) above a name box (Text1); while a
// name is typed through the input method, the reading box shows its reading in half-width
// katakana, kept per character so that edits anywhere in the name keep the readings of the
// characters that stayed.
#include "common/readingcapture.h"
#include "platform/components.h"

#include <QLineEdit>

class FuriGana : public tavro::IFuriGana {
public:
    explicit FuriGana(QWidget* parent = nullptr);
    ~FuriGana() override;

    QLineEdit* Text1;  // name box
    QLineEdit* Text2;  // reading box

    QVariant mText() const override;
    void setMText(const QVariant& vNewValue) override;
    QVariant fText() const override;
    void setFText(const QVariant& vNewValue) override;

    qint32 BackColor() const override { return m_BackColor; }
    void setBackColor(qint32 New_BackColor) override;
    QFont Font() const override { return m_Font; }
    void setFontProperty(const QFont& New_Font) override;
    QString FontName() const override { return m_FontName; }
    void setFontName(const QString& New_FontName) override;
    float FontSize() const override { return m_FontSize; }
    void setFontSize(float New_FontSize) override;
    QString ToolTipText() const override { return m_ToolTipText; }
    void setToolTipText(const QString& New_ToolTipText) override;

    void ReadProperties(const QVariantMap& bag) override;
    QVariantMap WriteProperties() const override;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void storeTypedReading();
    template <class T>
    void store(T& field, const T& value, const char* name);

    tavro::ReadingCapture* m_capture;  // this control's reading capture and state
    QMetaObject::Connection m_focusWatch;  // the application's focus changes, for Got/LostFocus

    qint32 m_BackColor = 0;
    QFont m_Font;  // the container's font at creation unless set
    QFont m_ambientFont;
    QString m_FontName;
    float m_FontSize = 0;
    QString m_ToolTipText;
};
