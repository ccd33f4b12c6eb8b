/*
 * Current date and time come from a settable fixed value when it is valid, else from the real
 * clock.
 */
#include "platform/clock.h"

namespace tavro {

namespace {
QDateTime& fixed() {
    static QDateTime value;
    return value;
}
}  // namespace

QDateTime now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixedNow(const QDateTime& when) { fixed() = when; }

}  // namespace tavro
