/*
 * Ties a window's header boxes to the stored layout header through one ChangeWatch. showStored
 * fills every box and settles it, follow refreshes only the settled boxes, and toWrite collects
 * the changed ones. Boxes are bound first, because each bind grows m_base, which keeps per box the
 * stored value the clerk's edit started from.
 */
#include "documents/headerboxes.h"

#include "common/entrywidgets.h"
#include "platform/database.h"
#include "platform/storedvalues.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace tavro::layout {

// Left falls out of the switch to the final return, so every enumerator gives a reference.
std::optional<QString>& fieldOf(Header& h, HeaderField field) {
    switch (field) {
    case HeaderField::Name: return h.nm;
    case HeaderField::DbName: return h.dbnm;
    case HeaderField::DbDir: return h.dbdir;
    case HeaderField::Paper: return h.paper;
    case HeaderField::Orientation: return h.orientation;
    case HeaderField::Printer: return h.printer;
    case HeaderField::Top: return h.top;
    case HeaderField::Left: break;
    }
    return h.left;
}

const std::optional<QString>& fieldOf(const Header& h, HeaderField field) {
    return fieldOf(const_cast<Header&>(h), field);
}

HeaderBoxes::HeaderBoxes(QObject* owner, std::function<void(const Header&)> show)
    : m_show(std::move(show)), m_watch(new ChangeWatch(owner)) {}

void HeaderBoxes::bind(HeaderField field, QWidget* box) {
    m_boxes.emplace_back(field, box);
    m_base.emplace_back();
    m_watch->watch(box);
}

void HeaderBoxes::bindEvery(const std::array<QWidget*, 8>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) bind(static_cast<HeaderField>(i), boxes[i]);
}

void HeaderBoxes::followStored(LayoutStore& store, qint32 did) {
    try {
        follow(store.header(did));
    } catch (const DbError&) {
    }
}

bool HeaderBoxes::shows(const QWidget* box) const {
    return std::any_of(m_boxes.begin(), m_boxes.end(), [box](const auto& bound) { return bound.second == box; });
}

bool HeaderBoxes::changed() const { return m_watch->anyTyped(); }

QString HeaderBoxes::textOf(const QWidget* box) const {
    if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    return {};
}

void HeaderBoxes::showStored(const std::optional<Header>& stored, qint32 did) {
    m_shown = stored;
    // Without a stored header the did passed in is kept, so follow and toWrite still address that
    // layout.
    m_did = stored ? stored->did : did;
    Header h;
    h.did = m_did;
    m_show(stored.value_or(h));
    m_watch->settle();
    // Bases are taken after settle, from the same header just shown; a field the header lacks is
    // an empty base.
    for (size_t i = 0; i < m_boxes.size(); ++i) m_base[i] = fieldOf(stored.value_or(h), m_boxes[i].first).value_or(QString());
}

void HeaderBoxes::follow(const std::optional<Header>& stored) {
    // A repeat of the header last shown changes nothing.
    if (stored == m_shown) return;
    Header h = stored.value_or(Header{});
    h.did = m_did;
    std::vector<size_t> settled;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const auto& [field, box] = m_boxes[i];
        // A changed box writes its own text into the header to show, so m_show redraws it as typed
        // while the other boxes take the stored value.
        if (m_watch->changed(box)) fieldOf(h, field) = textOf(box);
        else settled.push_back(i);
    }
    m_shown = stored;
    m_show(h);
    for (const size_t i : settled) {
        m_watch->settle(m_boxes[i].second);
        // Only settled boxes get a new base; a changed box keeps the one it was edited from, for
        // toWrite to compare with the store.
        m_base[i] = stored ? fieldOf(*stored, m_boxes[i].first).value_or(QString()) : QString();
    }
}

namespace {

QString captionOf(HeaderField field) {
    static const char* const captions[] = {"書式名", "ＤＢ名", "ＤＢDir", "用紙名", "印刷方向", "プリンター名", "上マージン", "左マージン"};
    return QString::fromUtf8(captions[static_cast<int>(field)]);
}

}  // namespace

std::optional<HeaderInput> HeaderBoxes::toWrite(LayoutStore& store, qint32 did, QWidget* parent) const {
    HeaderInput in;
    in.did = did;
    const bool fresh = !m_shown || m_shown->did != did;
    if (fresh) {
        for (const auto& [field, box] : m_boxes) fieldOf(in, field) = textOf(box).trimmed();
        return in;
    }
    // Only the boxes changed here, each weighed against the header as stored now.
    const Header now = store.header(did).value_or(Header{});
    std::vector<HeaderField> fields;
    QList<StoredValue> values;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const auto& [field, box] = m_boxes[i];
        if (!m_watch->changed(box)) continue;
        fields.push_back(field);
        // Each value carries the base, the trimmed typing and what is stored now, for
        // valuesToWrite to weigh.
        values << StoredValue{captionOf(field), m_base[i], textOf(box).trimmed(), fieldOf(now, field).value_or(QString()), {}};
    }
    const ValuesToWrite w = valuesToWrite(values, parent);
    if (!w.store) return std::nullopt;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (w.write[i]) fieldOf(in, fields[size_t(i)]) = values[i].typed.toString();
    return in;
}

}  // namespace tavro::layout
