#pragma once
// The two component libraries as the program sees them: the reading-capture control FuriGana
// (library Lumiroc) and the input-method class clsIME (library Pendrel). The program never links
// them: it creates their objects through the component loader (componentloader.h), which loads the
// library named in the program folder's component manifest and asks its class object.
//
// Each library exports four C entry points:
//   int  tavroRegisterServer(const char* programFolder)    0: its classes are in the manifest
//   int  tavroUnregisterServer(const char* programFolder)  0: its classes are out of the manifest
//   tavro::IClassFactory* tavroGetClassObject(const char* className)   nullptr: no such class
//   int  tavroCanUnloadNow()                               0: no object of the library is alive
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <atomic>

namespace tavro {

inline constexpr const char* ProgIdFuriGana = "Lumiroc.FuriGana";
inline constexpr const char* ProgIdClsIME = "Pendrel.clsIME";

// The reading-capture control: a reading box above a name box. The program moves the name and its
// reading through mText and fText; keys pressed in the reading box arrive as KeyDown, whose
// arguments the handler may change (KeyCode := 0 swallows the key).
class IFuriGana : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QVariant mText() const = 0;
    virtual void setMText(const QVariant& vNewValue) = 0;
    virtual QVariant fText() const = 0;
    virtual void setFText(const QVariant& vNewValue) = 0;

    // Stored with the form, applied to nothing.
    virtual qint32 BackColor() const = 0;
    virtual void setBackColor(qint32 New_BackColor) = 0;
    virtual QFont Font() const = 0;
    virtual void setFontProperty(const QFont& New_Font) = 0;
    virtual QString FontName() const = 0;
    virtual void setFontName(const QString& New_FontName) = 0;
    virtual float FontSize() const = 0;
    virtual void setFontSize(float New_FontSize) = 0;
    virtual QString ToolTipText() const = 0;
    virtual void setToolTipText(const QString& New_ToolTipText) = 0;

    // The form's property bag: keys "BackColor", "Font", "FontName", "FontSize", "ToolTipText";
    // a value equal to its default is not written, a missing key reads as its default.
    virtual void ReadProperties(const QVariantMap& bag) = 0;
    virtual QVariantMap WriteProperties() const = 0;

Q_SIGNALS:
    // Key codes and shift state as the classic key events give them (Enter 13, F1 112, ...;
    // Shift 1, Ctrl 2, Alt 4).
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void PropertyChanged(const QString& propertyName);
    // The focus entered or left the control (either box), as the form sees any control's focus.
    void GotFocus();
    void LostFocus();
};

// The input-method class: opens and closes the input method of one target widget.
class IclsIME : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void ShowProperty() = 0;
    virtual void ShowDictionary() = 0;
    virtual void ShowRegWord() = 0;
    virtual bool IMEOpen() const = 0;
    virtual void setIMEOpen(bool tofNewValue) = 0;
    virtual void setTarget(QWidget* lngNewTarget) = 0;
    virtual QString FileName() const = 0;
    virtual bool Enabled() const = 0;
    virtual QString IMEName() const = 0;
    virtual QString Version() const = 0;
    virtual bool Roman() const = 0;
    virtual void setRoman(bool tofRomanMode) = 0;
    virtual qint32 ConvertMode() const = 0;
    virtual void setConvertMode(qint32 lngNewCMode) = 0;
    virtual qint32 IMEMode() const = 0;
    virtual void setIMEMode(qint32 lngNewMode) = 0;
};

// What tavroGetClassObject hands out.
class IClassFactory {
public:
    virtual ~IClassFactory() = default;
    // A new object owned by parent (a QWidget parent for controls).
    virtual QObject* CreateInstance(QObject* parent) = 0;
};

// Entry-point helpers for the libraries (implemented in componentloader.cpp).
// anchor: the address of any function of the calling library, to find its file name.
int serverRegister(const char* programFolder, const void* anchor, const QStringList& progIds);
int serverUnregister(const char* programFolder, const QStringList& progIds);

// A class object that counts the live objects of its library.
template <class T, class ParentT>
class CountingClassFactory : public IClassFactory {
public:
    explicit CountingClassFactory(std::atomic<int>& live) : live_(live) {}
    QObject* CreateInstance(QObject* parent) override {
        T* object = new T(qobject_cast<ParentT*>(parent));
        ++live_;
        std::atomic<int>* live = &live_;
        QObject::connect(object, &QObject::destroyed, [live] { --*live; });
        return object;
    }

private:
    std::atomic<int>& live_;
};

}  // namespace tavro

// The four entry points of a component library with one class T (created with a ParentT parent).
#define TAVRO_COMPONENT_SERVER(progId, T, ParentT)                                                   \
    namespace {                                                                                      \
    std::atomic<int> tavroLiveObjects{0};                                                            \
    void tavroAnchor() {}                                                                            \
    }                                                                                                \
    extern "C" Q_DECL_EXPORT int tavroRegisterServer(const char* programFolder) {                    \
        return tavro::serverRegister(programFolder, reinterpret_cast<const void*>(&tavroAnchor),     \
                                     QStringList{QString::fromLatin1(progId)});                      \
    }                                                                                                \
    extern "C" Q_DECL_EXPORT int tavroUnregisterServer(const char* programFolder) {                  \
        return tavro::serverUnregister(programFolder, QStringList{QString::fromLatin1(progId)});     \
    }                                                                                                \
    extern "C" Q_DECL_EXPORT tavro::IClassFactory* tavroGetClassObject(const char* className) {      \
        static tavro::CountingClassFactory<T, ParentT> factory(tavroLiveObjects);                    \
        return className && qstrcmp(className, progId) == 0 ? &factory : nullptr;                    \
    }                                                                                                \
    extern "C" Q_DECL_EXPORT int tavroCanUnloadNow() { return tavroLiveObjects.load() == 0 ? 0 : 1; }
