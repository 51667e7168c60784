// Renders the pole position dialog, filled in on the sample data, to PNG
// files for looking at: wulffplot_screenshots OUTDIR SAMPLES_DIR.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <cstdio>

#include "wulffplot/pf_stero.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: wulffplot_screenshots OUTDIR SAMPLES_DIR\n");
        return 2;
    }
    // A trailing slash is added so the file names below can be appended directly.
    const QString out = QString::fromLocal8Bit(argv[1]) + "/";
    const QString samples = QString::fromLocal8Bit(argv[2]) + "/";
    auto* d = new CPFStero(nullptr);
    auto set = [d](const char* name, const char* text) {
        d->findChild<QLineEdit*>(name)->setText(text);
    };
    set("hEdit", "1");
    set("kEdit", "1");
    set("lEdit", "1");
    set("Phi1Edit", "35.26");
    set("PhiEdit", "45");
    set("Phi2Edit", "0");
    // Sample symmetry is on so the first image shows all four blocks of {111} poles.
    d->findChild<QCheckBox*>("sampleSymCheck")->setChecked(true);
    d->findChild<QAbstractButton*>("calculateButton")->click();
    // Showing and processing events lays out and paints the dialog before it is grabbed.
    d->show();
    QApplication::processEvents();
    d->grab().save(out + "pf_positions.png");
    // The load result is not checked; the second image is saved either way.
    d->LoadPoleFigure(samples + "rolling_111.HPF");
    QApplication::processEvents();
    d->grab().save(out + "pf_positions_over_pf.png");
    std::printf("%spf_positions.png\n%spf_positions_over_pf.png\n", out.toUtf8().constData(),
                out.toUtf8().constData());
    // The dialog has no parent, so it is deleted by hand before the application goes out of scope.
    delete d;
    return 0;
}
