#pragma once
// The progress window of long file writes: a message and a bar from 0 to 100, in the middle of
// the screen. It has no behaviour of its own; the writer sets both and unloads it.
#include <QDialog>

class QLabel;
class QProgressBar;

class frmGage : public QDialog {
public:
    explicit frmGage(QWidget* parent = nullptr);

    QLabel* lbl_Mess;
    QProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* e) override;
};
