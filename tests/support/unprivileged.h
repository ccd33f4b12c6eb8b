#pragma once
// Runs a stretch of a test as an unprivileged user, so that permission bits stop writes as they
// do for the shop's staff. Tests often run as root, which the bits do not stop: the guard then
// switches the effective user and group to nobody (65534) and back when it goes away. Files
// the code opens meanwhile are opened as that user; folders it must reach need their search
// bit for others (see openToOthers).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

namespace tavro::test {

class Unprivileged {
public:
    Unprivileged() {
        if (geteuid() != 0) {
            m_ok = true;
            return;
        }
        if (setegid(kNobody) != 0) return;
        if (seteuid(kNobody) != 0) {
            (void)setegid(0);
            return;
        }
        m_switched = m_ok = true;
    }
    ~Unprivileged() {
        if (!m_switched) return;
        (void)seteuid(0);
        (void)setegid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False when the switch failed (the test should skip).
    bool ok() const { return m_ok; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_ok = false;
    bool m_switched = false;
};

// Gives others the right to pass through the folder and every folder above it inside the
// temporary folder, keeping the other bits: a temporary folder is made closed to others.
inline void openToOthers(const QString& folder) {
    const QString stopAt = QDir::cleanPath(QDir::tempPath());
    QString p = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!p.startsWith(stopAt + u'/')) return;
    while (!p.isEmpty() && p != stopAt && p != QLatin1String("/")) {
        QFile::setPermissions(p, QFile::permissions(p) | QFileDevice::ExeOther | QFileDevice::ReadOther);
        p = QFileInfo(p).path();
    }
}

}  // namespace tavro::test
