#pragma once
// A viewer document: one page of display objects in eleven typed lists, the
// selection, the page shape and screen scale, and the history of changes.
//
// Every object carries a stable id for as long as it lives in the document.
// Legends name their owner by id here; the (list, index) pair that the
// legend record and the layout document hold is rewritten from the id after
// every change, so removing an object never hands its legend to another.
//
// The class has no windows: the view draws it and forwards commands, tests
// drive it directly. Every change of the page goes through the undo stack.
// Messages to the user go through platform::ShowMessage.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QUndoStack>

#include "display_lists.h"
#include "platform/gdi_types.h"

class CDC;

namespace lumeno {

// Where an object sits.
struct ObjectRef {
    int list = kNoSelection;
    int index = 0;
    bool operator==(const ObjectRef&) const = default;
};

// The object clipboard shared by all documents of the program. A legend is
// kept only together with its owner (ownerEntry names the owner's entry).
struct ClipboardEntry {
    int list = 0;
    std::unique_ptr<CDisplayStructure> object;
    int ownerEntry = -1;
};
struct ObjectClipboard {
    std::vector<ClipboardEntry> entries;
    bool IsEmpty() const { return entries.empty(); }
    void Clear() { entries.clear(); }
};

// Runs the format dialog of an object; page is the dialog page to open
// first (-1: the dialog's own first page). 1 when the user pressed OK.
using FormatRunner = std::function<int(CDisplayStructure& object, int list, int page)>;

// The ten colours given to every Draw.
extern const COLORREF kPageColours[10];

inline constexpr int kPortraitWidth = 155;
inline constexpr int kPortraitHeight = 200;
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 19;

// Intensity-line origins of the "Intensity Line File Open" dialog, and the
// free variable chosen in it.
enum class LineOrigin { ODF = 0, PoleFigure = 1, InversePoleFigure = 2 };
enum class FreeVariable { Phi = 0, Phi1 = 1, Phi2 = 2 };

class Document {
  public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Page shape and screen scale (pixels per drawing unit).
    int scale = 5;
    int pageWidth = kPortraitWidth;
    int pageHeight = kPortraitHeight;
    int selType = kNoSelection;
    int selIndex = 0;

    const DisplayLists& Lists() const { return lists_; }
    int Count(int list) const;
    int TotalCount() const;
    CDisplayStructure* At(int list, int index) const;
    CDisplayStructure* At(ObjectRef ref) const { return At(ref.list, ref.index); }
    int IdAt(int list, int index) const;
    std::optional<ObjectRef> Find(int id) const;
    // The owner id of a legend (0: none).
    int LegendOwner(int legendId) const;
    // The selected object (selType/selIndex), range-checked; null when none.
    CDisplayStructure* Selected() const;

    QUndoStack& History() { return history_; }
    bool IsModified() const { return !history_.isClean() || extraModified_; }
    // A change outside the history (the page shape after printer set-up).
    void SetModified();
    void MarkSaved();
    // Called after every change of the page or the selection.
    std::function<void()> onChanged;

    // --- creation (each is one step of the history) ---
    // Appends an object to a list, selects it and returns its id (0 when
    // the object is null).
    int AddObject(int list, std::unique_ptr<CDisplayStructure> object);
    // Creation from files; each shows "Can not open file" and changes
    // nothing when the file cannot be read.
    bool AddPoleFigureFile(const std::string& name);
    bool AddMagneticFile(const std::string& name);
    bool AddInversePoleFigureFile(const std::string& name);
    bool AddGBCDFile(const std::string& name);
    // section: 0 Phi, 1 phi1, 2 phi2 sections.
    bool AddODFFile(const std::string& name, int section);
    bool AddIntensityLine(const std::string& name, LineOrigin origin, FreeVariable variable,
                          double constant1, double constant2);
    // Fibre commands: chart kind 7..11 with their two constants.
    bool AddFibre(const std::string& name, int chartKind, double constant1, double constant2);
    // Text: the new object's format dialog runs first; cancel adds nothing.
    bool AddText(const FormatRunner& format);
    // Which of the creation commands this build can carry out.
    static bool CanCreate(int list);

    // Legend step: a legend for the selected ODF, pole figure or inverse
    // pole figure (lists 1-3), placed to its right and selected; otherwise
    // only deselects.
    void AddLegendForSelection();

    // --- selection (not part of the history) ---
    void DeselectAll();
    void SelectLast(int list);
    // Selects the object hit at a device pixel whose rectangle centre is
    // nearest; false (selection unchanged) when nothing is hit.
    bool SelectAt(CPoint pixel);
    void SelectObject(ObjectRef ref);
    std::vector<ObjectRef> SelectedObjects() const;
    // First selected object in list and index order becomes selType/selIndex.
    void RebuildSelection();

    // --- editing (each one step of the history) ---
    // Moves every selected object by (dx, dy) drawing units.
    bool MoveSelected(int dx, int dy);
    void DeleteSelected();
    void RemoveObject(int list, int index);
    // Format the selected object through runner; 1 when it changed.
    int FormatSelected(const FormatRunner& runner, int page = -1);
    void Cut(ObjectClipboard& clipboard);
    void Copy(ObjectClipboard& clipboard) const;
    void Paste(const ObjectClipboard& clipboard);

    // --- drawing ---
    // Draws lists 10 down to 0 (text on top), each in index order.
    void Draw(CDC* dc, CPoint origin, int drawScale, bool onlySelected = false) const;
    // Union of the selected objects' rectangles from their last Draw.
    RECT SelectionRect() const;

    // --- files ---
    // Writes the layout document; false with *error ("Can not save file").
    bool Save(const std::string& path, std::string* error = nullptr);
    // Writes the same file without clearing the modified flag (autosave).
    bool SaveCopy(const std::string& path, std::string* error = nullptr);
    // Reads a layout document into a new document; null on any failure
    // (nothing of a failed read is kept).
    static std::unique_ptr<Document> Open(const std::string& path, std::string* error = nullptr);
    static bool CanSaveAndOpen();

    // Internal to the history commands.
    struct Entry {
        int list = 0;
        int index = 0;
        int id = 0;
        int ownerId = 0;
        std::unique_ptr<CDisplayStructure> object;
    };
    void InsertEntries(std::vector<Entry>& entries);
    void TakeEntries(std::vector<Entry>& entries);
    std::unique_ptr<CDisplayStructure> ReplaceObject(int id, std::unique_ptr<CDisplayStructure> o);
    void SetPosition(int id, CPoint pos);
    void Changed();
    int NewId() { return nextId_++; }

  private:
    bool AddCreated(int list, std::unique_ptr<CDisplayStructure> object, bool legendStep,
                    bool keepSelected);
    void RelinkLegends();
    std::unique_ptr<CDisplayStructure> MakeLegend(int ownerList, int ownerIndex) const;

    DisplayLists lists_;
    std::array<std::vector<int>, kListCount> ids_;
    std::map<int, int> legendOwner_; // legend id -> owner id
    int nextId_ = 1;
    bool extraModified_ = false;
    QUndoStack history_;
};

} // namespace lumeno
