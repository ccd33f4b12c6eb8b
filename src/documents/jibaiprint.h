#pragma once
// frmPrnJIBAI: the layout window of the compulsory-insurance application, a first-generation
// layout window over JIBAIPRN97.mdb and Jibai.vsg. It offers the installed printers, saves its
// header with "基本更新" (no margins), prints on the printer its header names, A4 portrait, with
// margins that last while it is open (start -3 mm each).
#include "documents/layoutwindows.h"

class frmPrnJIBAI : public LayoutWindowBase {
public:
    frmPrnJIBAI();
    static tavro::layout::LayoutDocument document();
};
