// Pictures of the viewer for looking at it: opens a layout document, then
// writes PNGs of the main window, the page, every object's format dialog,
// the viewer's own dialogs and the tool windows into a folder, and prints
// the page to PDF there.
//   lumeno_snapshots DOCUMENT.grdoc OUTPUT_FOLDER
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "commands.h"
#include "dialogs.h"
#include "main_window.h"
#include "page_output.h"
#include "page_view.h"
#include "plotkit_dialogs/format_dialogs.h"
#include "tool_windows.h"
#if LUMENO_HAVE_HIRESPLOT_DIALOGS
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#endif
#if LUMENO_HAVE_RICHLABEL_DIALOGS
#include "richlabel_dialogs/text_format_dialog.h"
#endif

using namespace lumeno;

namespace {

QString out;

void Save(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QString path = out + "/" + name + ".png";
    w->grab().save(path);
    std::printf("%s\n", path.toLocal8Bit().constData());
}

// Grabs the next modal dialog that opens, then closes it with Cancel.
void GrabNextDialog(const QString& name) {
    QTimer::singleShot(600, [name] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Save(modal, name);
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DOCUMENT.grdoc OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    plotkit::InstallFormatDialogs();
#if LUMENO_HAVE_HIRESPLOT_DIALOGS
    InstallHiresplotDialogs();
#endif
#if LUMENO_HAVE_RICHLABEL_DIALOGS
    InstallRichlabelDialogs();
#endif
    MainWindow window;
    window.askSave = [](const QString&) { return 0x00010000; }; // No
    window.resize(1400, 950);
    window.show();
    DocumentWindow* doc = window.OpenDocument(QString::fromLocal8Bit(argv[1]));
    if (doc == nullptr)
        return 1;
    Document* d = doc->GetDocument();
    d->DeselectAll();
    d->SelectObject({kListHPF, 0});
    QApplication::processEvents();
    Save(&window, "main_window");
    doc->View()->viewport()->resize(doc->View()->viewport()->size());
    Save(doc->View()->viewport(), "page_view");

    const char* names[] = {"text",   "odf5", "pf5", "ipf5", "gbcd", "scanline",
                           "legend", "hodf", "hpf", "hipf", "hsl"};
    for (int l = 0; l < kListCount; ++l) {
        if (d->Count(l) == 0)
            continue;
        d->DeselectAll();
        d->SelectObject({l, 0});
        GrabNextDialog(QString("format_%1").arg(names[l]));
        d->FormatSelected(window.formatRunner, -1);
    }
    {
        ExportDialog e(&window);
        GrabNextDialog("export_dialog_153");
        e.exec();
        AddOdfDialog a(&window);
        GrabNextDialog("add_odf_dialog_291");
        a.exec();
        IntensityLineDialog i(&window);
        GrabNextDialog("intensity_line_dialog");
        i.exec();
        ExportPageDialog p(&window);
        GrabNextDialog("export_page_dialog");
        p.exec();
    }
    window.OnCommand(32778); // densitometer
    window.OnCommand(32824); // orientation viewer
    window.ShowReadout("45, 30, 0_(1 1 0)[0 0 1]", "3.25");
    window.Crystal()->ShowReadout("x Crystal=0 1 1 1 90 90 90_(1 1 0)[1 -1 2]", "3.25");
    Save(window.Densitometer(), "densitometer_145");
    Save(window.Crystal(), "crystal_orientation_295");
    const QString odf = QString::fromLocal8Bit(QUELTA_SAMPLES_DIR "/rolling_model.HODF");
    const char* viewerNames[] = {"viewer_pole_figure", "viewer_inverse_pole_figure", "viewer_odf"};
    int k = 0;
    for (int id : {ID_VIEWER_PF, ID_VIEWER_IPF, ID_VIEWER_ODF})
        if (QWidget* v = window.OpenViewerWindow(id, odf)) {
            QApplication::processEvents();
            Save(v->parentWidget(), viewerNames[k++]);
        }
    d->DeselectAll();
    PrintPageToPdf(*d, out + "/page.pdf");
    std::printf("%s/page.pdf\n", out.toLocal8Bit().constData());
    d->MarkSaved();
    return 0;
}
