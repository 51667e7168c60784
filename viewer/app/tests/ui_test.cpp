// The windows over the document, offscreen: every command reaches its
// handler, printing and export keep the whole page, results and autosaved
// documents come back as documents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "commands.h"
#include "main_window.h"
#include "page_output.h"
#include "page_view.h"
#include "platform/message_sink.h"
#include "platform_profile/pending_results.h"
#include "platform_profile/profile.h"
#include "platform_qt/qt_dc.h"
#include "plotkit/plotkit.h"
#include "print_scale.h"
#include "test_objects.h"
#include "tool_windows.h"

namespace lumeno {
namespace {

QApplication& App() {
    // A profile and data folder of this process alone: ctest runs test
    // cases side by side, and the pending-result queue and the autosave
    // folder must not be shared between them.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    static int argc = 1;
    static char name[] = "lumeno_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        dir_ = std::make_unique<QTemporaryDir>();
        previous_ = platform::SetMessageHandler(
            [this](const std::string& text) { messages_.push_back(text); });
        window_ = std::make_unique<MainWindow>();
        window_->chooseFile = [this](int id, const QString&, bool) { return files_.value(id); };
        window_->askSave = [](const QString&) { return int(QMessageBox::No); };
        window_->runDialog = [this](QDialog& d) {
            dialogs_ << d.objectName();
            return dialogAnswer_ ? dialogAnswer_(d) : int(QDialog::Rejected);
        };
        window_->formatRunner = [this](CDisplayStructure&, int list, int page) {
            formats_.push_back({list, page});
            return 0;
        };
        window_->resize(1000, 800);
        window_->show();
        // No queued results from an earlier test.
        while (platform::TakePendingResult()) {
        }
        WriteProfileInt("AutoLoad", "AutoLoad", 0);
    }
    void TearDown() override {
        if (window_)
            for (DocumentWindow* w : window_->DocumentWindows())
                w->GetDocument()->MarkSaved();
        window_.reset();
        platform::SetMessageHandler(previous_);
    }
    std::string Dir() const { return dir_->path().toStdString(); }
    DocumentWindow* FilledDocument() {
        DocumentWindow* w = window_->NewDocument(false);
        for (auto& t : testing::MakePlotkitObjects())
            w->GetDocument()->AddObject(t.list, std::move(t.object));
        testing::AddFileObjects(*w->GetDocument(), Dir());
        Paint(w);
        return w;
    }
    static void Paint(DocumentWindow* w) {
        QImage image(1200, 1400, QImage::Format_RGB32);
        QPainter painter(&image);
        w->View()->DrawPage(painter);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<MainWindow> window_;
    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
    QMap<int, QString> files_;
    QStringList dialogs_;
    std::function<int(QDialog&)> dialogAnswer_;
    std::vector<std::pair<int, int>> formats_;
};

// The modeless tool dialog of each Tools entry, by object name.
const QMap<int, QString>& ToolDialogs() {
    static const QMap<int, QString> tools = {
        {ID_TOOL_VOLUME_IDEAL, "oriVolFractionDialog"}, {ID_TOOL_VOLUME_ARBITRARY, "fastVFDialog"},
        {ID_TOOL_ROTATE_PF, "rotatePFDialog"},          {ID_TOOL_PF_POSITIONS, "pfSteroDialog"},
        {ID_TOOL_MILLER_EULER, "millerEulerDialog"},    {ID_TOOL_SYMMETRICAL, "symOriDialog"},
        {ID_TOOL_RANDOM, "randomSampleDialog"},         {ID_TOOL_3D_PF, "pf3DDialog"},
        {ID_TOOL_MISORIENTATION, "misOriAxisDialog"},
    };
    return tools;
}

// The shown top-level windows of the frame called name.
QList<QWidget*> ShownToolWindows(MainWindow* frame, const QString& name) {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->parentWidget() == frame && w->objectName() == name)
            out << w;
    return out;
}

// The tool window a Tools entry opened: one, modeless, child of the frame;
// closing it deletes it.
void ExpectToolOpensAndCloses(MainWindow* frame, const QString& name) {
    const QList<QWidget*> shown = ShownToolWindows(frame, name);
    ASSERT_EQ(shown.size(), 1) << name.toStdString();
    QPointer<QWidget> tool = shown.front();
    EXPECT_FALSE(tool->isModal());
    EXPECT_TRUE(tool->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tool.isNull()) << name.toStdString() << " outlives its closing";
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(UiTest, EveryCommandReachesItsHandlerOrIsDisabled) {
    DocumentWindow* w = FilledDocument();
    Document* doc = w->GetDocument();
    files_[ID_FILE_PRINT_DIRECT] = QString::fromStdString(Dir() + "/page.pdf");
    files_[ID_ADD_GBCD] = QString::fromStdString(testing::SamplePath("random_cubic.TGB"));
    int triggered = 0;
    QList<int> disabled;
    for (const CommandInfo& c : Commands()) {
        if (c.id == ID_APP_EXIT || c.id == ID_FILE_CLOSE)
            continue;
        SCOPED_TRACE(c.id);
        // The filled document stays active, and commands that act on the
        // selection find one.
        window_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        doc->DeselectAll();
        for (int l : {kListPF, kListODF, kListIPF, kListHPF, kListGBCD, kListText})
            if (doc->SelectedObjects().empty())
                doc->SelectObject({l, 0});
        window_->UpdateCommands();
        QAction* action = window_->Action(c.id);
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(action->objectName(), QString("cmd_%1").arg(c.id));
        if (!action->isEnabled()) {
            disabled << c.id;
            continue;
        }
        window_->handledCommands.clear();
        action->trigger();
        ASSERT_FALSE(window_->handledCommands.empty());
        EXPECT_EQ(window_->handledCommands.front(), c.id);
        if (ToolDialogs().contains(c.id))
            ExpectToolOpensAndCloses(window_.get(), ToolDialogs()[c.id]);
        ++triggered;
    }
    // Off: redo with nothing undone.
    const QList<int> expectedOff = {ID_EDIT_REDO};
    for (int id : disabled)
        EXPECT_TRUE(expectedOff.contains(id)) << "disabled: " << id;
    EXPECT_GT(triggered, 45);
    // Print to PDF wrote its file; Add GBCD added from the registry's filter.
    EXPECT_TRUE(QFile::exists(files_[ID_FILE_PRINT_DIRECT]));
    EXPECT_TRUE(dialogs_.contains("exportDialog153"));
    EXPECT_TRUE(dialogs_.contains("aboutBox"));
    // Close with the last command: the window goes, no document is left.
    window_->Action(ID_FILE_CLOSE)->trigger();
    QApplication::processEvents();
}

// "3D_ODF" shows and hides the one dialog made at start-up; the entry is
// checked exactly while it is shown, also when the dialog hides itself.
TEST_F(UiTest, ThreeDOdfEntryShowsAndHidesTheOneDialog) {
    QAction* entry = window_->Action(ID_3D_ODF);
    QPointer<QDialog> dialog = window_->OdfView3D();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->objectName(), "odf3DDialog");
    EXPECT_EQ(dialog->parentWidget(), window_.get());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(entry->isChecked());

    entry->trigger();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(entry->isChecked());
    // Its own Close button only hides it.
    auto* close = dialog->findChild<QPushButton*>("closeButton");
    ASSERT_NE(close, nullptr);
    close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(entry->isChecked());
    // Closing the window the same way, then the entry twice.
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    entry->trigger();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(entry->isChecked());
    // It goes with the frame.
    window_.reset();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(UiTest, ContextMenuEntriesOpenTheirFormatPage) {
    DocumentWindow* w = FilledDocument();
    const auto& entries = ContextMenuEntries(kListHPF);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(ContextMenuTitle(kListHSL), "HSL");
    EXPECT_EQ(ContextMenuEntries(kListHODF).size(), 5u);
    // The view's format request carries the entry's position as the page.
    w->GetDocument()->DeselectAll();
    w->GetDocument()->SelectObject({kListGBCD, 0});
    emit w->View()->formatRequested(2);
    ASSERT_EQ(formats_.size(), 1u);
    EXPECT_EQ(formats_[0], std::make_pair(int(kListGBCD), 2));
}

TEST_F(UiTest, MouseAndKeysSelectAndMoveObjects) {
    DocumentWindow* w = window_->NewDocument(false);
    Document* doc = w->GetDocument();
    doc->AddObject(kListPF, testing::MakeTestPoleFigure(20, 20));
    doc->DeselectAll();
    PageView* view = w->View();
    view->resize(900, 1100);
    view->viewport()->repaint();
    QApplication::processEvents();
    const CRect r(doc->At(kListPF, 0)->GetRect());
    ASSERT_FALSE(r.IsRectEmpty());
    const QPoint centre(r.CenterPoint().x - view->horizontalScrollBar()->value(),
                        r.CenterPoint().y - view->verticalScrollBar()->value());
    auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    };
    // A click selects.
    mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre, Qt::NoButton);
    ASSERT_EQ(doc->selType, kListPF);
    view->viewport()->repaint();
    // A drag of 3 units (scale 5) moves it by 3 units, one history step.
    const CPoint start = doc->At(kListPF, 0)->GetStartPos();
    const int steps = doc->History().count();
    mouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    mouse(QEvent::MouseMove, centre + QPoint(15, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre + QPoint(15, 0), Qt::NoButton);
    EXPECT_EQ(doc->At(kListPF, 0)->GetStartPos(), CPoint(start.x + 3, start.y));
    EXPECT_EQ(doc->History().count(), steps + 1);
    // Arrow keys nudge by one unit.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view, &down);
    EXPECT_EQ(doc->At(kListPF, 0)->GetStartPos(), CPoint(start.x + 3, start.y + 1));
    // A press and release on empty paper clears the selection.
    view->viewport()->repaint();
    mouse(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(doc->selType, kNoSelection);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(UiTest, ZoomStopsAtItsLimits) {
    DocumentWindow* w = window_->NewDocument(false);
    Document* doc = w->GetDocument();
    doc->scale = kMaxScale;
    window_->UpdateCommands();
    EXPECT_FALSE(window_->Action(ID_ZOOM_IN)->isEnabled());
    w->View()->ZoomIn();
    EXPECT_EQ(doc->scale, kMaxScale);
    doc->scale = kMinScale;
    w->View()->ZoomOut();
    EXPECT_EQ(doc->scale, kMinScale);
    // A window smaller than the page keeps 10-pixel margins.
    doc->scale = 10;
    w->View()->UpdateLayout();
    EXPECT_EQ(w->View()->MarginX(), 10);
}

TEST_F(UiTest, PrintToPdfOfAPageWithObjectsOnTheMarginsLosesNothing) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        Document doc;
        if (landscape) {
            doc.pageWidth = kPortraitHeight;
            doc.pageHeight = kPortraitWidth;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = QString::fromStdString(Dir() + (landscape ? "/l.pdf" : "/p.pdf"));
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        // The scale that fits both ways; the height-only rule rounded up
        // would make the page wider than the paper allows.
        const int scale = PrintScale(area.width(), area.height(), doc.pageWidth, doc.pageHeight);
        EXPECT_LE(doc.pageWidth * scale, area.width());
        EXPECT_LE(doc.pageHeight * scale, area.height());
        const int pageRight = doc.pageWidth * scale;
        const int pageBottom = doc.pageHeight * scale;

        // One figure against the top left corner of the page, one against
        // the bottom right corner, measured at the print scale.
        doc.AddObject(kListPF, testing::MakeTestPoleFigure(0, 0));
        doc.AddObject(kListIPF, std::move(testing::MakePlotkitObjects()[2].object));
        doc.DeselectAll();
        auto measure = [&](int list) {
            QImage probe(10, 10, QImage::Format_RGB32);
            QPainter painter(&probe);
            QtDCOptions options;
            options.printing = true;
            CQtDC dc(&painter, options);
            doc.Draw(&dc, CPoint(0, 0), scale);
            return CRect(doc.At(list, 0)->GetRect());
        };
        CRect r = measure(kListPF);
        CPoint p = doc.At(kListPF, 0)->GetStartPos();
        auto floorDiv = [scale](int v) {
            return static_cast<int>(std::floor(static_cast<double>(v) / scale));
        };
        doc.At(kListPF, 0)->SetStartPos({p.x - floorDiv(r.left), p.y - floorDiv(r.top)});
        r = measure(kListIPF);
        p = doc.At(kListIPF, 0)->GetStartPos();
        doc.At(kListIPF, 0)
            ->SetStartPos(
                {p.x + floorDiv(pageRight - r.right), p.y + floorDiv(pageBottom - r.bottom)});

        ASSERT_TRUE(PrintPage(doc, printer));
        const CRect a(doc.At(kListPF, 0)->GetRect());
        const CRect b(doc.At(kListIPF, 0)->GetRect());
        // Touching: within one drawing unit of the page edges, and inside.
        EXPECT_GE(a.left, 0);
        EXPECT_GE(a.top, 0);
        EXPECT_LT(a.left, scale);
        EXPECT_LE(b.right, pageRight);
        EXPECT_LE(b.bottom, pageBottom);
        EXPECT_GT(b.right, pageRight - scale);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

TEST_F(UiTest, ExportWritesTheSelectionInEveryFormat) {
    DocumentWindow* w = FilledDocument();
    Document* doc = w->GetDocument();
    doc->DeselectAll();
    doc->SelectObject({kListPF, 0});
    Paint(w);
    doc->DeselectAll();
    Paint(w);
    const CRect screen(doc->At(kListPF, 0)->GetRect());
    doc->SelectObject({kListPF, 0});
    // 72 dpi draws at 3 pixels per unit against 5 on the screen.
    const QImage image = RenderSelection(*doc, 72, false);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width() % 4, 0);
    EXPECT_EQ(image.height() % 4, 0);
    EXPECT_NEAR(image.width(), screen.Width() * 3 / 5, 8);
    for (const char* ext : {"bmp", "jpg", "png", "svg"}) {
        const QString path = QString::fromStdString(Dir()) + "/sel." + ext;
        QString error;
        EXPECT_EQ(ExportSelection(*doc, path, 144, true, &error), 1) << ext << error.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 100) << ext;
    }
    // Black and white is undone afterwards.
    for (const auto& list : doc->Lists())
        for (const auto& o : list)
            EXPECT_EQ(o->bBlackWhite, 0);
    // The whole page: PNG at the chosen resolution, PDF and SVG.
    for (const char* ext : {"png", "pdf", "svg"}) {
        const QString path = QString::fromStdString(Dir()) + "/page." + ext;
        QString error;
        EXPECT_TRUE(ExportPage(*doc, path, 144, &error)) << ext;
        EXPECT_GT(QFileInfo(path).size(), 100) << ext;
    }
    EXPECT_EQ(QImage(QString::fromStdString(Dir()) + "/page.png").width(), 155 * ExportScale(144));
    // Without a selection the command says so.
    doc->DeselectAll();
    window_->OnCommand(ID_EXPORT);
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), "Select an object first");
}

TEST_F(UiTest, CopyPutsPngAndSvgOnTheSystemClipboard) {
    DocumentWindow* w = FilledDocument();
    w->GetDocument()->DeselectAll();
    w->GetDocument()->SelectObject({kListIPF, 0});
    window_->OnCommand(ID_EDIT_COPY);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat("image/png"));
    EXPECT_TRUE(mime->hasFormat("image/svg+xml"));
    EXPECT_FALSE(window_->Clipboard().IsEmpty());
}

TEST_F(UiTest, PendingResultsEachOpenOnceInOrder) {
    const std::string gbcd = testing::SamplePath("random_cubic.TGB");
    ASSERT_TRUE(platform::AppendPendingResult({9, gbcd}));
    ASSERT_TRUE(platform::AppendPendingResult({9, gbcd}));
    ASSERT_TRUE(platform::AppendPendingResult({-4, gbcd}));
    // New takes the first into itself, the second opens another document,
    // the third (negative) goes into the active one.
    window_->NewDocument(true);
    auto windows = window_->DocumentWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->GetDocument()->Count(kListGBCD), 1);
    EXPECT_EQ(windows[1]->GetDocument()->Count(kListGBCD), 2);
    EXPECT_FALSE(platform::TakePendingResult());
    // Kind -9 with no document open creates one.
    for (DocumentWindow* w : window_->DocumentWindows()) {
        w->GetDocument()->MarkSaved();
        w->parentWidget()->close();
    }
    QApplication::processEvents();
    ASSERT_TRUE(window_->DocumentWindows().isEmpty());
    WriteProfileInt("AutoLoad", "AutoLoad", -9);
    WriteProfileString("GBCDCalculation", "GBCDFileName", gbcd.c_str());
    window_->TakePendingResults();
    ASSERT_EQ(window_->DocumentWindows().size(), 1);
    EXPECT_EQ(window_->DocumentWindows()[0]->GetDocument()->Count(kListGBCD), 1);
    EXPECT_EQ(GetProfileInt("AutoLoad", "AutoLoad", 1), 0);
}

TEST_F(UiTest, AFailedOpenShowsTheMessageAndOpensNoWindow) {
    const QString bad = QString::fromStdString(Dir() + "/bad.grdoc");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a layout document");
    f.close();
    EXPECT_EQ(window_->OpenDocument(bad), nullptr);
    EXPECT_TRUE(window_->DocumentWindows().isEmpty());
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), "Can not open file");
}

TEST_F(UiTest, ModifiedDocumentsAreAutosavedAndRecoveredAfterACrash) {
    if (!Document::CanSaveAndOpen())
        GTEST_SKIP() << "built without the layout store";
    QDir(MainWindow::AutosaveFolder()).removeRecursively();
    DocumentWindow* w = window_->NewDocument(false);
    w->GetDocument()->AddObject(kListPF, testing::MakeTestPoleFigure(20, 20));
    window_->AutosaveNow();
    ASSERT_FALSE(w->autosavePath.isEmpty());
    ASSERT_TRUE(QFile::exists(w->autosavePath));
    EXPECT_TRUE(w->GetDocument()->IsModified());
    // A copy named after a process that no longer runs is what a crash
    // leaves behind; this process's own copy is not offered.
    const QString orphan = MainWindow::AutosaveFolder() + "/999999999-1.grdoc";
    ASSERT_TRUE(QFile::copy(w->autosavePath, orphan));
    EXPECT_EQ(window_->OfferRecovery(false), 1);
    EXPECT_FALSE(QFile::exists(orphan));
    auto windows = window_->DocumentWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[1]->GetDocument()->Count(kListPF), 1);
    EXPECT_TRUE(windows[1]->GetDocument()->IsModified());
}

TEST_F(UiTest, TwoDViewerWindowsOpenAsChildWindowsOnAnOdfFile) {
    if (!window_->Action(ID_VIEWER_ODF)->isEnabled())
        GTEST_SKIP() << "built without the high-resolution dialogs";
    const QString odf = QString::fromStdString(testing::SamplePath("rolling_model.HODF"));
    for (int id : {ID_VIEWER_PF, ID_VIEWER_IPF, ID_VIEWER_ODF}) {
        files_[id] = odf;
        window_->OnCommand(id);
    }
    QApplication::processEvents();
    EXPECT_EQ(window_->MdiArea()->subWindowList().size(), 3);
    // Not an ODF: the message, and no window.
    EXPECT_EQ(window_->OpenViewerWindow(
                  ID_VIEWER_PF, QString::fromStdString(testing::SamplePath("random_cubic.TGB"))),
              nullptr);
    EXPECT_EQ(messages_.back(), "Can not open file");
    window_->MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_TRUE(window_->MdiArea()->subWindowList().isEmpty());
}

TEST(ToolWindowTest, ReadoutTextsAreSplitAndCheckedBeforeDrawing) {
    const struct {
        const char* position;
        const char* shown;
        const char* hkl;
    } rows[] = {
        {"(12, 30)", "(12, 30)", ""},
        {"45, 30, 0_(1 1 0)[0 0 1]", "45, 30, 0", "(1 1 0)[0 0 1]"},
        {"45, 30, 0_(110)[001] Crystal=0 1 1 1 90 90 90", "45, 30, 0", "(110)[001] "},
    };
    for (const auto& r : rows) {
        const DensitometerTexts t = SplitDensitometerText(r.position);
        EXPECT_EQ(t.position, r.shown);
        EXPECT_EQ(t.hklUvw, r.hkl);
    }
    auto ok = ParseCrystalReadout("x Crystal=0 1 1 1 90 90 90_(1 1 0)[0,0,1]");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->plane[0], 1);
    EXPECT_EQ(ok->direction[2], 1);
    // A zero lattice never reaches the drawing.
    EXPECT_FALSE(ParseCrystalReadout("Crystal=0 0 1 1 90 90 90_(1 1 0)[0 0 1]"));
    EXPECT_FALSE(ParseCrystalReadout("Crystal=0 1 1 1 90 90 90"));
    // A window saved beyond the right edge comes back flush with it.
    EXPECT_EQ(PlaceOnScreen({1900, 150}, {300, 200}, QRect(0, 0, 1600, 1000)), QPoint(1300, 150));
    EXPECT_EQ(PlaceOnScreen({200, 150}, {300, 200}, QRect(0, 0, 1600, 1000)), QPoint(200, 150));
}

} // namespace
} // namespace lumeno
