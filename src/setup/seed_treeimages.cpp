// The three small pictures of the tree views (leaf.bmp, open.bmp, closed.bmp in DATA): drawn here
// and written once; a shop's own pictures of the same names are kept.
#include "platform/appfolder.h"
#include "platform/smallfile.h"
#include "setup/seed.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <functional>
#include <stdexcept>

namespace {

constexpr int kSize = 16;

// A white picture drawn by draw.
QImage drawn(const std::function<void(QPainter&)>& draw) {
    QImage img(kSize, kSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    draw(p);
    p.end();
    return img;
}

// A sheet with a folded corner.
void leaf(QPainter& p) {
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 14), QPoint(3, 14)}));
    p.drawLine(9, 1, 9, 4);
    p.drawLine(9, 4, 12, 4);
    p.setPen(QColor(0, 0, 160));
    for (int y = 6; y <= 12; y += 2) p.drawLine(5, y, 10, y);
}

// A folder; an open one has its front leaning out over the back.
void folder(QPainter& p, bool open) {
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    if (!open) {
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
        p.drawLine(1, 6, 14, 6);
        return;
    }
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(13, 5), QPoint(13, 7), QPoint(1, 13)}));
    p.setBrush(QColor(255, 228, 140));
    p.drawPolygon(QPolygon({QPoint(4, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
}

void writeMissing(const QString& dataDir, const char* name, const QImage& img) {
    const QString path = dataDir + u'/' + QString::fromLatin1(name);
    if (QFileInfo::exists(path)) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString why;
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "BMP") || !tavro::writeSmallFile(path, bytes, &why))
        throw std::runtime_error(QStringLiteral("%1 を作成できません: %2").arg(path, why).toStdString());
}

const tavro::setup::SeedRegistrar reg(
    "Tavro.mdb", "tree pictures", 9100, [](tavro::Database&, const tavro::setup::SetupContext& ctx) {
        const QString dataDir = ctx.folder + u'/' + QString::fromLatin1(tavro::files::DataDir);
        if (!QDir().mkpath(dataDir)) throw std::runtime_error(QStringLiteral("%1 を作成できません").arg(dataDir).toStdString());
        writeMissing(dataDir, "leaf.bmp", drawn(leaf));
        writeMissing(dataDir, "open.bmp", drawn([](QPainter& p) { folder(p, true); }));
        writeMissing(dataDir, "closed.bmp", drawn([](QPainter& p) { folder(p, false); }));
    });

}  // namespace
