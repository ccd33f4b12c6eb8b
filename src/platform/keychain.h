#pragma once
// Keyboard conventions of the entry windows, kept as data:
//  - an Enter/Down/Up chain: Enter and Down move to the next field, Up to the previous one
//    (without Shift, Ctrl or Alt); the key is consumed;
//  - a function-key bar: F1..F10 act as a click on the bar's button of the same index.
#include <QObject>
#include <QList>
#include <QPointer>
#include <functional>

class QWidget;
class QAbstractButton;

namespace tavro {

class KeyChain : public QObject {
    Q_OBJECT
public:
    // order: the fields in the order Enter walks them. The chain filters the keys of each field.
    explicit KeyChain(QList<QWidget*> order, QObject* parent = nullptr);
    void setOrder(QList<QWidget*> order);
    // The fields in the order Enter walks them (those still alive).
    QList<QWidget*> fields() const;
    // Wrap from the last field to the first (default false: Enter on the last field stays).
    void setWrap(bool wrap) { m_wrap = wrap; }
    // Which keys move on (default: Enter/Return, Down and Up).
    void setArrows(bool upDown) { m_arrows = upDown; }
    // Called before the focus moves: return false to keep it (a field that checks its value).
    std::function<bool(QWidget* from, int key)> beforeMove;

    void next(QWidget* from);
    void previous(QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(QWidget* w) const;
    void focus(int index);
    QList<QPointer<QWidget>> m_order;
    bool m_wrap = false;
    bool m_arrows = true;
};

// F1..F10 pressed anywhere in the window act as a click on buttons[key - F1]. A null button or
// a disabled one does nothing. As a click on the button would, the key first finishes the box
// being typed in (it is left, so its leave rules act on a change), then the command runs; the
// focus stays in the box.
class FunctionKeyBar : public QObject {
    Q_OBJECT
public:
    FunctionKeyBar(QWidget* window, QList<QAbstractButton*> buttons);
    // The button of each key, F1 first (null where a key has none).
    QList<QAbstractButton*> buttons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QAbstractButton* button);
    QPointer<QWidget> m_window;
    QList<QPointer<QAbstractButton>> m_buttons;
};

}  // namespace tavro
