#include "programhooks.h"

#include <QApplication>

// The windows the program registers are listed in programhooks.h.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return tavro::runProgram(app);
}
