#pragma once
// How many statements the program has run on its databases so far, every kind of run counted (a
// prepared statement once per run): what a step costs, for a test that a step reads nothing.
#include <QtGlobal>

namespace tavro {

quint64 statementsRun();

}  // namespace tavro
