/*
 * Holds a page's eleven object lists together with a parallel vector of ids per list, and records
 * adds, deletions, moves and format edits on a Qt undo stack. Structural changes push a
 * StructureCommand whose redo and undo call InsertEntries or TakeEntries; moves push a
 * MoveCommand, and format edits push a SnapshotCommand holding clones from before and after. Each
 * legend is tied to its owner through legendOwner_, keyed by the legend's id, and RelinkLegends
 * rewrites every legend record's (list, index) after each structural change. Selection lives both
 * in each object's flag and in selType/selIndex, which RebuildSelection recomputes from the flags,
 * and Changed reports to the onChanged callback.
 */
#include "document.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include <QUndoCommand>

#include "object_codec.h"
#include "object_factory.h"
#include "platform/dc.h"
#include "platform/message_sink.h"
#include "plotkit/legend_map.h"

namespace lumeno {

// Colour table handed to each object's Draw by Document::Draw.
const COLORREF kPageColours[10] = {0x000000, 0x808080, 0xFFFF00, 0xFF0000, 0x00FF00,
                                   0xB2B2B2, 0xCCCC33, 0x33CC33, 0x0099FF, 0x0000FF};

namespace {

constexpr char kCanNotOpen[] = "Can not open file";

// Orders entries by list, then by index; InsertEntries walks this order forwards and TakeEntries
// walks it backwards, so that positions already handled do not shift the ones still to come.
bool EntryBefore(const Document::Entry& a, const Document::Entry& b) {
    return a.list != b.list ? a.list < b.list : a.index < b.index;
}

// Adding or removing objects. The command owns the objects while they are
// out of the document.
class StructureCommand : public QUndoCommand {
  public:
    StructureCommand(Document* doc, std::vector<Document::Entry> entries, bool insert,
                     const QString& text)
        : QUndoCommand(text), doc_(doc), entries_(std::move(entries)), insert_(insert) {
        // Sorted once here, so both redo and undo see the entries in list-then-index order.
        std::sort(entries_.begin(), entries_.end(), EntryBefore);
    }
    // Redo of an insert moves the objects into the document; the matching undo takes them back
    // into entries_, which owns them until the next redo.
    void redo() override { insert_ ? doc_->InsertEntries(entries_) : doc_->TakeEntries(entries_); }
    void undo() override { insert_ ? doc_->TakeEntries(entries_) : doc_->InsertEntries(entries_); }

  private:
    Document* doc_;
    std::vector<Document::Entry> entries_;
    bool insert_;
};

// One object's start position before and after a move, found by id so that it still reaches the
// object after list indexes have shifted.
struct Placement {
    int id;
    CPoint before;
    CPoint after;
};

class MoveCommand : public QUndoCommand {
  public:
    MoveCommand(Document* doc, std::vector<Placement> moves)
        : QUndoCommand(QStringLiteral("Move")), doc_(doc), moves_(std::move(moves)) {}
    void redo() override { Apply(true); }
    void undo() override { Apply(false); }

  private:
    // Applies every stored position in one pass and then notifies once.
    void Apply(bool after) {
        for (const Placement& m : moves_)
            doc_->SetPosition(m.id, after ? m.after : m.before);
        doc_->Changed();
    }
    Document* doc_;
    std::vector<Placement> moves_;
};

// Whole-object snapshots before and after a change made in place (format
// dialogs edit the live object, so the change is already done when the
// command is pushed).
struct Snapshot {
    int id;
    int list;
    std::unique_ptr<CDisplayStructure> before;
    std::unique_ptr<CDisplayStructure> after;
};

class SnapshotCommand : public QUndoCommand {
  public:
    SnapshotCommand(Document* doc, std::vector<Snapshot> snaps, const QString& text)
        : QUndoCommand(text), doc_(doc), snaps_(std::move(snaps)) {}
    void redo() override {
        // QUndoStack::push calls redo at once, but the format already changed the live object, so
        // the first redo is skipped rather than reapplied.
        if (first_) {
            first_ = false;
            return;
        }
        Apply(true);
    }
    void undo() override { Apply(false); }

  private:
    void Apply(bool after) {
        for (Snapshot& s : snaps_) {
            auto& source = after ? s.after : s.before;
            // Missing snapshots are skipped; the document gets a fresh clone, so the stored
            // snapshot can serve every later undo or redo.
            if (source)
                doc_->ReplaceObject(s.id, CloneObject(s.list, *source));
        }
        doc_->Changed();
    }
    Document* doc_;
    std::vector<Snapshot> snaps_;
    bool first_ = true;
};

} // namespace

Document::Document() {
    InstallObjectCodecs();
}

Document::~Document() {
    // The history holds objects that refer back to this document; nobody
    // is told about emptying it any more.
    onChanged = nullptr;
    history_.blockSignals(true);
    history_.clear();
}

int Document::Count(int list) const {
    // List numbers out of range, such as kNoSelection, count as empty.
    return list >= 0 && list < kListCount ? static_cast<int>(lists_[list].size()) : 0;
}

int Document::TotalCount() const {
    int n = 0;
    for (const auto& l : lists_)
        n += static_cast<int>(l.size());
    return n;
}

CDisplayStructure* Document::At(int list, int index) const {
    // Null for any out-of-range list or index, which makes At safe to call with selType equal to
    // kNoSelection.
    if (list < 0 || list >= kListCount || index < 0 || index >= Count(list))
        return nullptr;
    return lists_[list][index].get();
}

int Document::IdAt(int list, int index) const {
    // ids_ mirrors lists_ index for index; 0 stands for no object at that place.
    return At(list, index) != nullptr ? ids_[list][index] : 0;
}

// Searches every list in order and returns the id's current position.
std::optional<ObjectRef> Document::Find(int id) const {
    for (int l = 0; l < kListCount; ++l) {
        auto it = std::find(ids_[l].begin(), ids_[l].end(), id);
        if (it != ids_[l].end())
            return ObjectRef{l, static_cast<int>(it - ids_[l].begin())};
    }
    return std::nullopt;
}

int Document::LegendOwner(int legendId) const {
    // 0 when the id has no owner entry, including ids that are not legends.
    auto it = legendOwner_.find(legendId);
    return it != legendOwner_.end() ? it->second : 0;
}

CDisplayStructure* Document::Selected() const {
    return At(selType, selIndex);
}

void Document::SetModified() {
    // Records a change that the undo history does not hold.
    extraModified_ = true;
    Changed();
}

void Document::MarkSaved() {
    // Clears both the history's clean point and the extra flag.
    history_.setClean();
    extraModified_ = false;
    Changed();
}

void Document::Changed() {
    if (onChanged)
        onChanged();
}

// --- structure -----------------------------------------------------------

void Document::InsertEntries(std::vector<Entry>& entries) {
    for (Entry& e : entries) {
        auto& list = lists_[e.list];
        // The index is clamped to the list size, so an index past the end appends: entries (6, 2)
        // and (6, 3) into a two-legend list land at 2 and then 3.
        const int at = std::clamp(e.index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, std::move(e.object));
        // ids_ is inserted at the same place so it stays parallel to the object list.
        ids_[e.list].insert(ids_[e.list].begin() + at, e.id);
        // A non-zero ownerId restores the owner link that TakeEntries saved into the entry.
        if (e.ownerId != 0)
            legendOwner_[e.id] = e.ownerId;
    }
    // Indexes have shifted, so the legend records and the primary selection are recomputed.
    RelinkLegends();
    RebuildSelection();
    Changed();
}

void Document::TakeEntries(std::vector<Entry>& entries) {
    // Reverse order removes higher indexes first, so lower ones in the same list still point at
    // their objects: taking (0, 1) and (0, 3) removes 3 and then 1.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Entry& e = *it;
        auto& list = lists_[e.list];
        if (e.index < 0 || e.index >= static_cast<int>(list.size()))
            continue;
        e.object = std::move(list[e.index]);
        list.erase(list.begin() + e.index);
        // The id and owner link are kept in the entry so that a later InsertEntries restores them
        // exactly.
        e.id = ids_[e.list][e.index];
        ids_[e.list].erase(ids_[e.list].begin() + e.index);
        e.ownerId = LegendOwner(e.id);
        legendOwner_.erase(e.id);
    }
    RelinkLegends();
    RebuildSelection();
    Changed();
}

std::unique_ptr<CDisplayStructure> Document::ReplaceObject(int id,
                                                           std::unique_ptr<CDisplayStructure> o) {
    auto ref = Find(id);
    // An unknown id or a null object gives back null, and the passed object is destroyed on
    // return.
    if (!ref || !o)
        return nullptr;
    // Swaps the new object into the id's place and hands back the old one; ids_ and legend links
    // stay as they were.
    std::swap(lists_[ref->list][ref->index], o);
    return o;
}

void Document::SetPosition(int id, CPoint pos) {
    // Unknown ids are ignored.
    if (auto ref = Find(id))
        At(*ref)->SetStartPos(pos);
}

// The legend record keeps its owner as (list, index); rewrite it from the
// owner's id so that it stays right after any insertion or removal.
void Document::RelinkLegends() {
    for (int i = 0; i < Count(kListLegend); ++i) {
        const int owner = LegendOwner(ids_[kListLegend][i]);
        if (owner == 0)
            continue;
        auto ref = Find(owner);
        auto* legend = dynamic_cast<CLegendMap*>(lists_[kListLegend][i].get());
        // Legends whose owner no longer exists, or objects that are not CLegendMap, are left as
        // they are.
        if (!ref || legend == nullptr)
            continue;
        LenMap info = legend->GetInfo();
        // SetInfo is called only when the stored position differs.
        if (info.firstId != ref->list || info.secondId != ref->index) {
            info.firstId = ref->list;
            info.secondId = ref->index;
            legend->SetInfo(info);
        }
    }
}

// --- creation --------------------------------------------------------------

int Document::AddObject(int list, std::unique_ptr<CDisplayStructure> object) {
    // A null object or a bad list number adds nothing and returns 0.
    if (!object || list < 0 || list >= kListCount)
        return 0;
    const int id = NewId();
    std::vector<Entry> entries;
    // Appended at the end of the list with no owner; push runs the command's redo, which does the
    // actual insertion.
    entries.push_back(Entry{list, Count(list), id, 0, std::move(object)});
    history_.push(new StructureCommand(this, std::move(entries), true, QStringLiteral("Add")));
    // The new object becomes the only selected object.
    DeselectAll();
    SelectLast(list);
    return id;
}

bool Document::AddCreated(int list, std::unique_ptr<CDisplayStructure> object, bool legendStep,
                          bool keepSelected) {
    // A null object means the factory failed; a message is shown and nothing is pushed.
    if (!object) {
        platform::ShowMessage(kCanNotOpen);
        return false;
    }
    // The macro groups the object and any legend added for it into one undo step.
    history_.beginMacro(QStringLiteral("Add object"));
    AddObject(list, std::move(object));
    // With legendStep a legend is added for the object just selected; otherwise the object stays
    // selected only when keepSelected is set.
    if (legendStep)
        AddLegendForSelection();
    else if (!keepSelected)
        DeselectAll();
    history_.endMacro();
    Changed();
    return true;
}

bool Document::CanCreate(int list) {
    return FactoryAvailable(list);
}

bool Document::AddPoleFigureFile(const std::string& name) {
    return AddCreated(kListHPF, MakePoleFigureObject(name, false), true, false);
}

bool Document::AddMagneticFile(const std::string& name) {
    return AddCreated(kListHPF, MakePoleFigureObject(name, true), true, false);
}

bool Document::AddInversePoleFigureFile(const std::string& name) {
    return AddCreated(kListHIPF, MakeInversePoleFigureObject(name), false, true);
}

bool Document::AddGBCDFile(const std::string& name) {
    return AddCreated(kListGBCD, MakeGBCDObject(name), false, true);
}

bool Document::AddODFFile(const std::string& name, int section) {
    return AddCreated(kListHODF, MakeODFObject(name, section), true, false);
}

// The intensity-line chart kinds. ODF lines take the free Euler angle:
// Phi (kind 0, constants phi1 and phi2), phi1 (kind 1, constants Phi and
// phi2), phi2 (kind 2, constants Phi and phi1). On pole figures (and
// magnetic maps) and inverse pole figures the tilt alpha plays the part of
// Phi and the azimuth beta that of phi1 and phi2: "Fi" runs the line along
// alpha at the constant beta given first (kinds 3 and 5), "Fi1" or "Fi2"
// along beta at the constant alpha given first (kinds 4 and 6).
static int LineChartKind(LineOrigin origin, FreeVariable variable) {
    // For ODF the kind is the FreeVariable's own value; for the other origins only whether the
    // free variable is Phi matters, so a pole figure with any other variable gives 4.
    const bool alongTilt = variable == FreeVariable::Phi;
    switch (origin) {
    case LineOrigin::ODF:
        return static_cast<int>(variable);
    case LineOrigin::PoleFigure:
        return alongTilt ? 3 : 4;
    case LineOrigin::InversePoleFigure:
        return alongTilt ? 5 : 6;
    }
    // Reached only for an origin outside the three cases.
    return 0;
}

bool Document::AddIntensityLine(const std::string& name, LineOrigin origin, FreeVariable variable,
                                double constant1, double constant2) {
    auto chart = MakeLineObject(name, LineChartKind(origin, variable), constant1, constant2);
    if (!chart) {
        platform::ShowMessage("Input file is not compatible with the chosen type or corrupted.");
        return false;
    }
    // Line charts get no legend and are deselected after adding.
    return AddCreated(kListHSL, std::move(chart), false, false);
}

bool Document::AddFibre(const std::string& name, int chartKind, double constant1,
                        double constant2) {
    auto chart = MakeLineObject(name, chartKind, constant1, constant2);
    if (!chart) {
        platform::ShowMessage("Input file is not ODF file or corrupted.");
        return false;
    }
    return AddCreated(kListHSL, std::move(chart), false, false);
}

bool Document::AddText(const FormatRunner& format) {
    auto text = MakeTextObject();
    if (!text)
        return false;
    // The format runner edits the new object before it is added, with index -1; any result other
    // than 1 discards the object and pushes nothing.
    if (!format || format(*text, kListText, -1) != 1)
        return false;
    history_.beginMacro(QStringLiteral("Add text"));
    AddObject(kListText, std::move(text));
    history_.endMacro();
    return true;
}

std::unique_ptr<CDisplayStructure> Document::MakeLegend(int ownerList, int ownerIndex) const {
    // Expects an existing owner. The defaults count 5 and width 0.3 hold unless the owner
    // overwrites them.
    CDisplayStructure* owner = At(ownerList, ownerIndex);
    double levels[10] = {};
    int count = 5;
    double lineWidth = 0.3;
    owner->GetContourInfo(levels, count, lineWidth);
    auto legend = std::make_unique<CLegendMap>(ownerList, ownerIndex, levels, lineWidth);
    CPoint start = owner->GetStartPos();
    const CRect rect(owner->GetRect());
    // The legend is moved to the owner's right by the rect width in unscaled units: a rect 200
    // wide at scale 2 shifts it by 100. An empty rect or a scale of 0 or less leaves it at the
    // owner's start.
    if (!rect.IsRectEmpty() && scale > 0)
        start.x += rect.Width() / scale;
    legend->SetStartPos(start);
    return legend;
}

void Document::AddLegendForSelection() {
    CDisplayStructure* owner = Selected();
    // Only a selected ODF, pole figure or inverse pole figure gets a legend; otherwise the
    // selection is just cleared.
    if (owner == nullptr || !OwnsLegends(selType) || !owner->GetSelection()) {
        DeselectAll();
        return;
    }
    std::vector<Entry> entries;
    // The owner id stored in the entry becomes the legendOwner_ link when the command inserts it.
    entries.push_back(Entry{kListLegend, Count(kListLegend), NewId(), IdAt(selType, selIndex),
                            MakeLegend(selType, selIndex)});
    history_.push(
        new StructureCommand(this, std::move(entries), true, QStringLiteral("Add legend")));
    DeselectAll();
    SelectLast(kListLegend);
}

// --- selection -------------------------------------------------------------

void Document::DeselectAll() {
    for (auto& list : lists_)
        for (auto& o : list)
            o->SetSelection(0);
    // kNoSelection lies outside every list, so Selected() returns null.
    selType = kNoSelection;
    selIndex = 0;
    Changed();
}

void Document::SelectLast(int list) {
    if (Count(list) == 0)
        return;
    // Selects the last object, where an appended insert puts it; other selection flags are left as
    // they are.
    SelectObject({list, Count(list) - 1});
}

void Document::SelectObject(ObjectRef ref) {
    // Sets the flag and makes ref the primary selection; other objects keep their flags.
    if (CDisplayStructure* o = At(ref)) {
        o->SetSelection(1);
        selType = ref.list;
        selIndex = ref.index;
        Changed();
    }
}

bool Document::SelectAt(CPoint pixel) {
    // Only a strictly smaller distance replaces the best hit, so ties keep the earlier list and
    // index, and hits at distance 10000 or more are ignored.
    int best = 10000;
    std::optional<ObjectRef> hit;
    for (int l = 0; l < kListCount; ++l)
        for (int i = 0; i < Count(l); ++i) {
            int distance = 0;
            if (lists_[l][i]->IsIn(pixel, &distance) && distance < best) {
                best = distance;
                hit = ObjectRef{l, i};
            }
        }
    if (!hit)
        return false;
    SelectObject(*hit);
    return true;
}

std::vector<ObjectRef> Document::SelectedObjects() const {
    // Returned in list-then-index order, so RebuildSelection takes the first one as the primary
    // selection.
    std::vector<ObjectRef> refs;
    for (int l = 0; l < kListCount; ++l)
        for (int i = 0; i < Count(l); ++i)
            if (lists_[l][i]->GetSelection())
                refs.push_back({l, i});
    return refs;
}

void Document::RebuildSelection() {
    auto refs = SelectedObjects();
    if (refs.empty()) {
        selType = kNoSelection;
        selIndex = 0;
    } else {
        selType = refs.front().list;
        selIndex = refs.front().index;
    }
}

// --- editing ---------------------------------------------------------------

bool Document::MoveSelected(int dx, int dy) {
    // A zero move pushes nothing.
    if (dx == 0 && dy == 0)
        return false;
    std::vector<Placement> moves;
    for (ObjectRef ref : SelectedObjects()) {
        const CPoint p = At(ref)->GetStartPos();
        // Stored by id, so redo and undo still reach the objects after later structural changes.
        moves.push_back({IdAt(ref.list, ref.index), p, CPoint(p.x + dx, p.y + dy)});
    }
    if (moves.empty())
        return false;
    history_.push(new MoveCommand(this, std::move(moves)));
    return true;
}

// The selected objects and, for each removed owner, its legends.
static std::vector<Document::Entry> RemovalEntries(const Document& doc,
                                                   const std::vector<ObjectRef>& refs) {
    // The set removes duplicate positions and sorts them, so a legend selected together with its
    // owner is removed only once.
    std::set<std::pair<int, int>> chosen;
    std::set<int> ownerIds;
    for (ObjectRef r : refs) {
        chosen.insert({r.list, r.index});
        if (OwnsLegends(r.list))
            ownerIds.insert(doc.IdAt(r.list, r.index));
    }
    // Legends whose owner is being removed are taken along with it.
    for (int i = 0; i < doc.Count(kListLegend); ++i)
        if (ownerIds.count(doc.LegendOwner(doc.IdAt(kListLegend, i))))
            chosen.insert({kListLegend, i});
    std::vector<Document::Entry> entries;
    for (auto [l, i] : chosen)
        entries.push_back(Document::Entry{l, i, doc.IdAt(l, i), 0, nullptr});
    return entries;
}

void Document::RemoveObject(int list, int index) {
    if (At(list, index) == nullptr)
        return;
    // Removes the object and its legends in one undoable step; TakeEntries then rebuilds the
    // selection.
    history_.push(new StructureCommand(this, RemovalEntries(*this, {{list, index}}), false,
                                       QStringLiteral("Delete")));
}

void Document::DeleteSelected() {
    auto refs = SelectedObjects();
    if (!refs.empty())
        history_.push(new StructureCommand(this, RemovalEntries(*this, refs), false,
                                           QStringLiteral("Delete")));
    // The selection is cleared even when nothing was selected.
    DeselectAll();
}

int Document::FormatSelected(const FormatRunner& runner, int page) {
    if (Selected() == nullptr || !runner)
        return 0;
    // Kept apart from selType and selIndex, since running the dialog could change them.
    const int list = selType;
    const int index = selIndex;
    // The objects a format can change: the object, and the legends it
    // shares its levels with (or a legend's owner).
    std::vector<int> affected{IdAt(list, index)};
    const int selfId = affected.front();
    if (OwnsLegends(list)) {
        for (int i = 0; i < Count(kListLegend); ++i)
            if (LegendOwner(IdAt(kListLegend, i)) == selfId)
                affected.push_back(IdAt(kListLegend, i));
    } else if (list == kListLegend && LegendOwner(selfId) != 0) {
        affected.push_back(LegendOwner(selfId));
    }
    std::vector<Snapshot> snaps;
    for (int id : affected) {
        auto ref = Find(id);
        // Before-clones of every affected object; all ids come from live objects, so each Find
        // succeeds.
        snaps.push_back(Snapshot{id, ref->list, CloneObject(ref->list, *At(*ref)), nullptr});
    }
    CDisplayStructure* object = At(list, index);
    // The runner edits the object in place; a result other than 1 pushes nothing and returns 0,
    // and the before-clones are dropped.
    if (runner(*object, list, page) != 1) {
        Changed();
        return 0;
    }
    // An owner's new levels are copied to each of its legends; k starts at 1 because affected[0]
    // is the object itself.
    if (OwnsLegends(list)) {
        double levels[10];
        int count = 5;
        double width = 0.3;
        object->GetContourInfo(levels, count, width);
        for (size_t k = 1; k < affected.size(); ++k)
            if (auto ref = Find(affected[k]))
                At(*ref)->SetContourInfo(levels, count, width);
    } else if (list == kListLegend && affected.size() > 1) {
        auto* legend = dynamic_cast<CLegendMap*>(object);
        auto ownerRef = Find(affected[1]);
        if (legend != nullptr && ownerRef) {
            LenMap info = legend->GetInfo();
            int count = 5;
            At(*ownerRef)->SetContourInfo(info.levels, count, info.contourWidth);
        }
    }
    // After-clones are taken only once the dependent objects have been updated, so undo and redo
    // restore the whole group together.
    for (Snapshot& s : snaps)
        if (auto ref = Find(s.id))
            s.after = CloneObject(s.list, *At(*ref));
    // SnapshotCommand skips its first redo, so pushing it does not apply the change a second time.
    history_.push(new SnapshotCommand(this, std::move(snaps), QStringLiteral("Format")));
    Changed();
    return 1;
}

// Copies of the selected objects in list order; a legend only together
// with its selected owner.
static void CopySelection(const Document& doc, ObjectClipboard& clipboard) {
    // The first pass copies objects other than legends and maps each id to its clipboard index.
    // The second pass adds legends whose owner was copied, pointing ownerEntry at that index, so
    // owners always come before their legends.
    clipboard.Clear();
    std::map<int, int> entryOfId;
    auto refs = doc.SelectedObjects();
    for (ObjectRef r : refs) {
        if (r.list == kListLegend)
            continue;
        auto copy = CloneObject(r.list, *doc.At(r));
        // Objects that cannot be cloned are left out of the clipboard.
        if (!copy)
            continue;
        entryOfId[doc.IdAt(r.list, r.index)] = static_cast<int>(clipboard.entries.size());
        clipboard.entries.push_back({r.list, std::move(copy), -1});
    }
    for (ObjectRef r : refs) {
        if (r.list != kListLegend)
            continue;
        auto owner = entryOfId.find(doc.LegendOwner(doc.IdAt(r.list, r.index)));
        if (owner == entryOfId.end())
            continue;
        if (auto copy = CloneObject(r.list, *doc.At(r)))
            clipboard.entries.push_back({r.list, std::move(copy), owner->second});
    }
}

void Document::Copy(ObjectClipboard& clipboard) const {
    CopySelection(*this, clipboard);
}

void Document::Cut(ObjectClipboard& clipboard) {
    // Copies are taken before the removal, while the selected positions are still valid.
    CopySelection(*this, clipboard);
    auto refs = SelectedObjects();
    if (!refs.empty())
        history_.push(
            new StructureCommand(this, RemovalEntries(*this, refs), false, QStringLiteral("Cut")));
    DeselectAll();
}

void Document::Paste(const ObjectClipboard& clipboard) {
    if (clipboard.IsEmpty())
        return;
    std::vector<Entry> entries;
    std::vector<int> newIds(clipboard.entries.size(), 0);
    // Per-list append positions, so several pasted objects of one list get rising indexes: with 3
    // texts present, two pasted texts go to 3 and 4.
    std::array<int, kListCount> next{};
    for (int l = 0; l < kListCount; ++l)
        next[l] = Count(l);
    for (size_t k = 0; k < clipboard.entries.size(); ++k) {
        const ClipboardEntry& c = clipboard.entries[k];
        auto copy = CloneObject(c.list, *c.object);
        if (!copy)
            continue;
        newIds[k] = NewId();
        // Owners come before their legends in the clipboard, so the owner's new id is already set;
        // if the owner's clone failed, its id stays 0 and the legend is pasted without an owner.
        const int owner = c.ownerEntry >= 0 ? newIds[c.ownerEntry] : 0;
        entries.push_back(Entry{c.list, next[c.list]++, newIds[k], owner, std::move(copy)});
    }
    if (entries.empty())
        return;
    // Only the objects already in the document are cleared here; InsertEntries then rebuilds
    // selType and selIndex from whatever flags the pasted copies carry.
    for (auto& list : lists_)
        for (auto& o : list)
            o->SetSelection(0);
    history_.push(new StructureCommand(this, std::move(entries), true, QStringLiteral("Paste")));
}

// --- drawing ---------------------------------------------------------------

void Document::Draw(CDC* dc, CPoint origin, int drawScale, bool onlySelected) const {
    // Lists are drawn from 10 down to 0, so text (list 0) is drawn last and ends up on top.
    for (int l = kListCount - 1; l >= 0; --l)
        for (const auto& o : lists_[l]) {
            if (!onlySelected) {
                o->Draw(dc, origin, drawScale, kPageColours);
            } else if (o->GetSelection()) {
                // Selected objects are drawn with their flag cleared, so they appear unselected,
                // and the flag is then set again.
                o->SetSelection(0);
                o->Draw(dc, origin, drawScale, kPageColours);
                o->SetSelection(1);
            }
        }
}

RECT Document::SelectionRect() const {
    // Widens from (100000, 100000, 0, 0) over every selected rect; with nothing selected an empty
    // RECT is returned instead.
    RECT u{100000, 100000, 0, 0};
    bool any = false;
    for (ObjectRef r : SelectedObjects()) {
        const RECT rc = At(r)->GetRect();
        u.left = std::min(u.left, rc.left);
        u.top = std::min(u.top, rc.top);
        u.right = std::max(u.right, rc.right);
        u.bottom = std::max(u.bottom, rc.bottom);
        any = true;
    }
    return any ? u : RECT{};
}

} // namespace lumeno
