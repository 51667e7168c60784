// The document model without windows: every kind survives add, select, move,
// format, cut, copy and paste whole; the history restores records byte for
// byte; legends stay with their owner through removals.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <unistd.h>

#include "dataformats/gbcd.h"
#include "document.h"
#include "object_codec.h"
#include "platform/message_sink.h"
#include "platform_profile/pending_results.h"
#include "platform_profile/profile.h"
#include "platform_qt/qt_dc.h"
#include "plotkit/plotkit.h"
#include "print_scale.h"
#include "result_dispatch.h"
#include "test_objects.h"

namespace lumeno {
namespace {

using testing::MakePlotkitObjects;
using testing::MakeTestPoleFigure;

// Shared set-up for the document tests. The whole suite gets one Qt application and a private
// profile directory. Each test gets a message handler that records what the code tells the user.
class DocumentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A profile of this process alone (ctest runs cases side by side).
        static const auto home =
            std::filesystem::temp_directory_path() / ("lumeno_doc_" + std::to_string(::getpid()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.string()));
        // argc and argv are static because QGuiApplication keeps references to them for its
        // lifetime; the application is created only once, for the drawing in Paint.
        static int argc = 1;
        static char name[] = "lumeno_document_tests";
        static char* argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }
    void SetUp() override {
        messages_.clear();
        // The previous handler is kept so TearDown can restore it; messages_ lets tests check
        // texts such as the open-failure message.
        previous_ = platform::SetMessageHandler(
            [this](const std::string& text) { messages_.push_back(text); });
    }
    void TearDown() override { platform::SetMessageHandler(previous_); }

    // Draws the page at scale 5 so that rectangles exist for hit tests.
    static void Paint(Document& doc) {
        QImage image(900, 1100, QImage::Format_RGB32);
        QPainter painter(&image);
        CQtDC dc(&painter);
        // Drawing gives each object the rectangle that SelectAt tests against; the 900 x 1100
        // image only serves as the surface.
        doc.Draw(&dc, CPoint(10, 10), doc.scale);
    }

    // The record bytes of every object, list by list, with the selection
    // cleared (selection is not part of the history).
    static std::vector<std::vector<uint8_t>> Unselected(Document& doc) {
        doc.DeselectAll();
        return Records(doc);
    }
    static std::vector<std::vector<uint8_t>> Records(const Document& doc) {
        std::vector<std::vector<uint8_t>> out;
        // Records are flattened list by list in index order, so two results compare equal only
        // when every list holds the same objects in the same order with the same bytes.
        for (int l = 0; l < kListCount; ++l)
            for (int i = 0; i < doc.Count(l); ++i)
                out.push_back(RecordBytes(l, *doc.At(l, i)));
        return out;
    }

    // One document holding one object of every kind this build has.
    static void Fill(Document& doc) {
        for (auto& t : MakePlotkitObjects())
            doc.AddObject(t.list, std::move(t.object));
        // File-based objects are written to a fixed folder under the temporary directory.
        testing::AddFileObjects(
            doc, (std::filesystem::temp_directory_path() / "lumeno_doc_files").string());
    }

    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
};

// A format dialog stand-in: moves the first contour level and the start
// position, as a user's OK would.
int FakeFormat(CDisplayStructure& object, int, int) {
    // GetContourInfo fills the levels and sets count and width. Only levels[9] changes, by 1.5,
    // and the start moves 3 units right. Returning 1 is the dialog's OK; the two int arguments are
    // not used.
    double levels[10];
    int count = 5;
    double width = 0.3;
    object.GetContourInfo(levels, count, width);
    levels[9] += 1.5;
    object.SetContourInfo(levels, count, width);
    const CPoint p = object.GetStartPos();
    object.SetStartPos({p.x + 3, p.y});
    return 1;
}

TEST_F(DocumentTest, CopyPasteAndCutPasteKeepEveryKindWhole) {
    Document doc;
    Fill(doc);
    const auto before = Records(doc);
    ObjectClipboard clipboard;
    int kinds = 0;
    for (int l = 0; l < kListCount; ++l) {
        const int n = doc.Count(l);
        if (n == 0)
            continue;
        ++kinds;
        SCOPED_TRACE(l);
        doc.DeselectAll();
        // The last object of the list is the one copied, so the paste lands at index n, right
        // after it.
        const auto original = RecordBytes(l, *doc.At(l, n - 1));
        // An empty record would mean the list has no codec, and every later comparison would pass
        // without testing anything.
        ASSERT_FALSE(original.empty());
        doc.SelectObject({l, n - 1});
        doc.Copy(clipboard);
        ASSERT_EQ(clipboard.entries.size(), 1u);
        doc.Paste(clipboard);
        ASSERT_EQ(doc.Count(l), n + 1);
        // The pasted copy comes selected; apart from that it is the same.
        EXPECT_TRUE(doc.At(l, n)->GetSelection());
        EXPECT_FALSE(doc.At(l, n - 1)->GetSelection());
        doc.DeselectAll();
        EXPECT_EQ(RecordBytes(l, *doc.At(l, n)), original);
        // Pasting again gives a second, independent copy.
        doc.Paste(clipboard);
        ASSERT_EQ(doc.Count(l), n + 2);
        EXPECT_NE(doc.At(l, n), doc.At(l, n + 1));
        // Cut of both copies, then paste brings the kind back.
        doc.DeselectAll();
        doc.SelectObject({l, n});
        doc.SelectObject({l, n + 1});
        // Both copies are selected, so the cut takes exactly the two pasted objects and leaves the
        // original n.
        doc.Cut(clipboard);
        EXPECT_EQ(doc.Count(l), n);
        doc.Paste(clipboard);
        EXPECT_EQ(doc.Count(l), n + 2);
        doc.DeselectAll();
        // The second pasted object is compared, which shows the clipboard keeps the record intact
        // through a cut and a paste.
        EXPECT_EQ(RecordBytes(l, *doc.At(l, n + 1)), original);
    }
    // Each kind ends with two extra objects: two pastes, a cut of both, then a paste of both.
    EXPECT_EQ(doc.TotalCount(), static_cast<int>(before.size()) + 2 * kinds);
    // Every kind of this build took part (the legend only with its owner).
    EXPECT_GE(kinds, 5 + (Document::CanCreate(kListHPF) ? 4 : 0) +
                         (Document::CanCreate(kListText) ? 1 : 0));
}

TEST_F(DocumentTest, UndoAndRedoRestoreByteIdenticalRecords) {
    Document doc;
    Fill(doc);
    Paint(doc);
    // states[0] is the filled page, and each operation below appends the state it leaves, so
    // states[k] is what k history steps produce.
    std::vector<std::vector<std::vector<uint8_t>>> states{Unselected(doc)};
    // Move, format, delete, paste and add: one history step each.
    doc.SelectObject({kListPF, 0});
    doc.SelectObject({kListGBCD, 0});
    // Moving the pole figure and the GBCD chart together counts as one step.
    ASSERT_TRUE(doc.MoveSelected(4, -2));
    states.push_back(Unselected(doc));
    doc.SelectObject({kListPF, 0});
    ASSERT_EQ(doc.FormatSelected(FakeFormat), 1);
    states.push_back(Unselected(doc));
    ObjectClipboard clipboard;
    doc.SelectObject({kListODF, 0});
    doc.SelectObject({kListScanLine, 0});
    doc.Copy(clipboard);
    // The copy comes first, so the deleted pair can be pasted back as the next step.
    doc.DeleteSelected();
    states.push_back(Unselected(doc));
    doc.Paste(clipboard);
    states.push_back(Unselected(doc));
    doc.AddObject(kListPF, MakeTestPoleFigure(60, 60));
    states.push_back(Unselected(doc));
    EXPECT_NE(states[1], states[0]);
    EXPECT_NE(states[2], states[1]);

    // Five steps here: move, format, delete, paste and add.
    const int steps = static_cast<int>(states.size()) - 1;
    // Undo walks back from states[steps-1] to states[0], then redo walks forward to states[steps],
    // with a comparison after each call.
    for (int k = steps - 1; k >= 0; --k) {
        doc.History().undo();
        EXPECT_EQ(Unselected(doc), states[k]) << "after undo to state " << k;
    }
    for (int k = 1; k <= steps; ++k) {
        doc.History().redo();
        EXPECT_EQ(Unselected(doc), states[k]) << "after redo to state " << k;
    }
}

TEST_F(DocumentTest, EveryKindMovesAndFormatsAndUndoesWhole) {
    Document doc;
    Fill(doc);
    Paint(doc);
    for (int l = 0; l < kListCount; ++l) {
        if (doc.Count(l) == 0)
            continue;
        SCOPED_TRACE(l);
        doc.DeselectAll();
        const auto original = RecordBytes(l, *doc.At(l, 0));
        const CPoint start = doc.At(l, 0)->GetStartPos();
        doc.SelectObject({l, 0});
        ASSERT_TRUE(doc.MoveSelected(2, 3));
        // The move of (2, 3) plus FakeFormat's 3 units to the right gives start + (5, 3).
        EXPECT_EQ(doc.At(l, 0)->GetStartPos(), CPoint(start.x + 2, start.y + 3));
        ASSERT_EQ(doc.FormatSelected(FakeFormat), 1);
        EXPECT_EQ(doc.At(l, 0)->GetStartPos(), CPoint(start.x + 5, start.y + 3));
        doc.DeselectAll();
        const auto changed = RecordBytes(l, *doc.At(l, 0));
        EXPECT_NE(changed, original);
        // Two undos take back the format and the move in reverse order; two redos replay both.
        doc.History().undo();
        doc.History().undo();
        doc.DeselectAll();
        EXPECT_EQ(RecordBytes(l, *doc.At(l, 0)), original);
        doc.History().redo();
        doc.History().redo();
        doc.DeselectAll();
        EXPECT_EQ(RecordBytes(l, *doc.At(l, 0)), changed);
    }
}

TEST_F(DocumentTest, FormatCancelledChangesNothingAndLeavesNoStep) {
    Document doc;
    Fill(doc);
    doc.DeselectAll();
    doc.SelectObject({kListIPF, 0});
    const auto before = Records(doc);
    const int index = doc.History().index();
    // A callback returning 0 stands for a cancelled dialog: FormatSelected returns 0, and both the
    // records and the history index must stay as they were.
    EXPECT_EQ(doc.FormatSelected([](CDisplayStructure&, int, int) { return 0; }), 0);
    EXPECT_EQ(Records(doc), before);
    EXPECT_EQ(doc.History().index(), index);
}

TEST_F(DocumentTest, LegendsStayWithTheirOwnerThroughRemovals) {
    Document doc;
    doc.AddObject(kListPF, MakeTestPoleFigure(10, 10));
    doc.AddLegendForSelection();
    const int legendA = doc.IdAt(kListLegend, 0);
    doc.AddObject(kListPF, MakeTestPoleFigure(10, 100));
    const int ownerB = doc.IdAt(kListPF, 1);
    doc.AddLegendForSelection();
    const int legendB = doc.IdAt(kListLegend, 1);
    // Confirms the legend was made for the pole figure just added, the one at index 1.
    ASSERT_EQ(doc.LegendOwner(legendB), ownerB);
    auto legendInfo = [&](int id) {
        return dynamic_cast<CLegendMap*>(doc.At(*doc.Find(id)))->GetInfo();
    };
    // secondId holds the owner's index within its list and firstId the list, as the checks after
    // the removal show.
    EXPECT_EQ(legendInfo(legendB).secondId, 1);

    // Removing the first pole figure removes its legend only; the second
    // legend now names index 0, where its owner moved.
    doc.RemoveObject(kListPF, 0);
    EXPECT_FALSE(doc.Find(legendA));
    ASSERT_TRUE(doc.Find(legendB));
    EXPECT_EQ(doc.Count(kListLegend), 1);
    EXPECT_EQ(legendInfo(legendB).firstId, kListPF);
    EXPECT_EQ(legendInfo(legendB).secondId, 0);
    // CheckID returning 1 confirms the legend now answers to pole figure index 0.
    EXPECT_EQ(dynamic_cast<CLegendMap*>(doc.At(kListLegend, 0))->CheckID(kListPF, 0), 1);

    // A legend's format writes its levels into its own owner.
    doc.DeselectAll();
    doc.SelectObject(*doc.Find(legendB));
    ASSERT_EQ(doc.FormatSelected([](CDisplayStructure& o, int, int) {
        auto* legend = dynamic_cast<CLegendMap*>(&o);
        LenMap info = legend->GetInfo();
        info.levels[9] = 42.0;
        legend->SetInfo(info);
        return 1;
    }),
              1);
    double levels[10];
    int count = 0;
    double width = 0;
    // The owner is looked up by id, not by index, because the removal shifted the indices.
    doc.At(*doc.Find(ownerB))->GetContourInfo(levels, count, width);
    EXPECT_DOUBLE_EQ(levels[9], 42.0);

    // Undo of the removal brings legend A back to its own owner.
    doc.History().undo();
    // The first undo takes back the legend's format, the second the removal.
    doc.History().undo();
    ASSERT_TRUE(doc.Find(legendA));
    // After the undo, legend A again names index 0 and legend B index 1, matching the restored
    // order.
    EXPECT_EQ(legendInfo(legendA).secondId, 0);
    EXPECT_EQ(legendInfo(legendB).secondId, 1);
}

TEST_F(DocumentTest, CutTakesALegendAlongOnlyWithItsOwner) {
    Document doc;
    doc.AddObject(kListPF, MakeTestPoleFigure(10, 10));
    doc.AddLegendForSelection();
    // Owner and legend cut together: paste gives a new pair, linked.
    doc.SelectObject({kListPF, 0});
    ObjectClipboard clipboard;
    // Selecting the owner alone is enough: the cut takes its legend too, which gives two clipboard
    // entries.
    doc.Cut(clipboard);
    EXPECT_EQ(doc.TotalCount(), 0);
    ASSERT_EQ(clipboard.entries.size(), 2u);
    doc.Paste(clipboard);
    ASSERT_EQ(doc.Count(kListLegend), 1);
    // The pasted legend is linked to the pasted pole figure, as their ids show.
    EXPECT_EQ(doc.LegendOwner(doc.IdAt(kListLegend, 0)), doc.IdAt(kListPF, 0));
    // A legend cut alone is deleted, not kept.
    doc.DeselectAll();
    doc.SelectObject({kListLegend, 0});
    doc.Cut(clipboard);
    // Cutting a lone legend removes it but leaves the clipboard empty, and its owner stays.
    EXPECT_TRUE(clipboard.IsEmpty());
    EXPECT_EQ(doc.Count(kListLegend), 0);
    EXPECT_EQ(doc.Count(kListPF), 1);
}

TEST_F(DocumentTest, SelectionByPointAndMovingMarkTheDocument) {
    Document doc;
    Fill(doc);
    // The history is marked clean after filling, so only later edits count as modifications.
    doc.History().setClean();
    doc.DeselectAll();
    Paint(doc);
    const RECT r = doc.At(kListPF, 0)->GetRect();
    ASSERT_TRUE(doc.SelectAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_EQ(doc.selType, kListPF);
    // An edge pixel does not hit.
    doc.DeselectAll();
    Paint(doc);
    // A miss leaves selType at kNoSelection, and selecting, whether it hits or misses, does not
    // mark the document modified.
    EXPECT_FALSE(doc.SelectAt({0, 0}));
    EXPECT_EQ(doc.selType, kNoSelection);
    EXPECT_FALSE(doc.IsModified());
    doc.SelectObject({kListPF, 0});
    const CPoint p = doc.At(kListPF, 0)->GetStartPos();
    EXPECT_TRUE(doc.MoveSelected(0, 1));
    EXPECT_EQ(doc.At(kListPF, 0)->GetStartPos(), CPoint(p.x, p.y + 1));
    EXPECT_TRUE(doc.IsModified());
    doc.History().undo();
    // Undoing the only step returns the history to its clean index, so the document reads as
    // unmodified again.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, DeletingAPoleFigureDeletesOnlyItsLegends) {
    Document doc;
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    (void)lattice;
    doc.AddObject(kListPF, MakeTestPoleFigure(10, 10));
    doc.AddLegendForSelection();
    doc.AddObject(kListPF, MakeTestPoleFigure(10, 100));
    doc.AddLegendForSelection();
    doc.DeselectAll();
    doc.SelectObject({kListPF, 1});
    // Only the legend linked to the deleted second pole figure goes; the remaining legend still
    // points at the first.
    doc.DeleteSelected();
    EXPECT_EQ(doc.Count(kListPF), 1);
    ASSERT_EQ(doc.Count(kListLegend), 1);
    EXPECT_EQ(doc.LegendOwner(doc.IdAt(kListLegend, 0)), doc.IdAt(kListPF, 0));
}

TEST_F(DocumentTest, GbcdResultsAddTheChartWithTheFilesCrystal) {
    const auto dir = std::filesystem::temp_directory_path() / "lumeno_doc_gbcd";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "sample.TGB").string();
    GBCDFileInfo info;
    info.fileName = path;
    info.grainPairs = 1000;
    info.cslCalculated = 1;
    info.crystalType = 0;
    double angle[kGBCDAngleCount] = {};
    double csl[kCSLClassCount] = {};
    for (int k = 0; k < 63; ++k)
        angle[k] = k * 0.1;
    csl[0] = 3;
    // The saved file has 63 angle values 0, 0.1, ..., 6.2 and csl[0] = 3; the test requires
    // Save_GBCD_File to return 1.
    ASSERT_EQ(Save_GBCD_File(path.c_str(), &info, angle, csl), 1);

    struct Row {
        int kind;
        int gbcdCharts;
    } rows[] = {{-9, 1}, {9, 1}, {4, 1}, {11, 1}, {5, 0}, {13, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Document doc;
        DispatchResult(doc, row.kind, path);
        EXPECT_EQ(doc.Count(kListGBCD), row.gbcdCharts);
        if (row.gbcdCharts) {
            auto* chart = dynamic_cast<CGBCDStructure*>(doc.At(kListGBCD, 0));
            // The chart's crystal text must contain "Cubic", which comes from the description
            // stored in the file rather than from its path.
            EXPECT_NE(plotkit::TextOf(chart->GetInfo().crystal).find("Cubic"), std::string::npos);
        }
    }
    // An unreadable file says so and adds nothing.
    Document doc;
    EXPECT_FALSE(DispatchResult(doc, 4, (dir / "missing.TGB").string()));
    EXPECT_EQ(doc.TotalCount(), 0);
    EXPECT_EQ(messages_.back(), "Can not open file");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, TheOneSlotHandOffIsTakenOnce) {
    // The kind is stored negative to show that TakeSlotResult keeps the sign while ResultKeyOf
    // uses its absolute value.
    WriteProfileInt("AutoLoad", "AutoLoad", -9);
    WriteProfileString("GBCDCalculation", "GBCDFileName", "/data/x.TGB");
    auto r = TakeSlotResult();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, -9);
    EXPECT_EQ(r->path, "/data/x.TGB");
    // The first take reset the slot to 0, so a second take finds nothing.
    EXPECT_FALSE(TakeSlotResult());
    WriteProfileInt("AutoLoad", "AutoLoad", 5);
    EXPECT_FALSE(TakeSlotResult());
    // Kind 5 has no key, yet the slot is still reset: the default 7 is not returned, so a 0 was
    // written.
    EXPECT_EQ(GetProfileInt("AutoLoad", "AutoLoad", 7), 0);
}

TEST_F(DocumentTest, SavedDocumentOpensWithItsLegendsAndAFailedOpenLeavesNothing) {
    if (!Document::CanSaveAndOpen())
        GTEST_SKIP() << "built without the layout store";
    const auto dir = std::filesystem::temp_directory_path() / "lumeno_doc_files";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "page.grdoc").string();
    Document doc;
    for (auto& t : MakePlotkitObjects())
        doc.AddObject(t.list, std::move(t.object));
    doc.AddObject(kListPF, MakeTestPoleFigure(90, 10));
    doc.AddLegendForSelection();
    // The first pole figure goes, so the legend's owner moves to index 0.
    doc.RemoveObject(kListPF, 0);
    // Width and height are swapped, and this page shape is checked after reopening, together with
    // scale 7.
    doc.pageWidth = kPortraitHeight;
    doc.pageHeight = kPortraitWidth;
    doc.scale = 7;
    doc.DeselectAll();
    ASSERT_TRUE(doc.IsModified());
    std::string error;
    ASSERT_TRUE(doc.Save(path, &error)) << error;
    EXPECT_FALSE(doc.IsModified());

    auto back = Document::Open(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->scale, 7);
    EXPECT_EQ(back->pageWidth, kPortraitHeight);
    EXPECT_EQ(back->selType, kNoSelection);
    for (int l = 0; l < kListCount; ++l)
        EXPECT_EQ(back->Count(l), doc.Count(l)) << l;
    ASSERT_EQ(back->Count(kListLegend), 1);
    EXPECT_EQ(back->LegendOwner(back->IdAt(kListLegend, 0)), back->IdAt(kListPF, 0));
    // The remaining pole figure is the one added at (90, 10), now at index 0.
    EXPECT_EQ(back->At(kListPF, 0)->GetStartPos(), CPoint(90, 10));

    // A document cut short opens nothing at all.
    const auto size = std::filesystem::file_size(path);
    const std::string cut = (dir / "cut.grdoc").string();
    std::filesystem::copy_file(path, cut, std::filesystem::copy_options::overwrite_existing);
    // The copy loses its last 100 bytes; Open must then fail as a whole and report the
    // open-failure text.
    std::filesystem::resize_file(cut, size - 100);
    EXPECT_FALSE(Document::Open(cut, &error));
    EXPECT_EQ(error, "Can not open file");
}

TEST(PrintScaleTest, TheWholePageFitsTheSmallerRatio) {
    struct Row {
        int w, h, pageW, pageH, scale;
    } rows[] = {
        // A4 portrait at 600 dpi, printable about 4760 x 6814: the width
        // limits (4760 / 155 = 30.7); the height alone would give 34.
        {4760, 6814, 155, 200, 30},
        {6814, 4760, 200, 155, 30},
        {1000, 5000, 155, 200, 6},
        {100, 100, 155, 200, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PrintScale(r.w, r.h, r.pageW, r.pageH), r.scale);
    EXPECT_EQ(ClampExportDpi(10), 72);
    EXPECT_EQ(ClampExportDpi(1200), 600);
    // ExportScale uses integer division: 144 * 11 / 200 = 7.92 truncates to 7, and 600 * 11 / 200
    // = 33.
    const int expected[][2] = {{72, 3}, {144, 7}, {216, 11}, {300, 16}, {600, 33}};
    for (auto [dpi, s] : expected)
        EXPECT_EQ(ExportScale(dpi), s);
}

} // namespace
} // namespace lumeno
