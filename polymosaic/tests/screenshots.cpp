// Renders the generator window on an ODF to PNG files for looking at:
// polymosaic_screenshots ODF OUTDIR.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

#include "polymosaic/mosaic_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Exit code 2 for bad usage and 1 for a failed generation keep the two cases apart.
    if (argc < 3) {
        std::fprintf(stderr, "usage: polymosaic_screenshots ODF OUTDIR\n");
        return 2;
    }
    auto* d = new CPolyMosaic(nullptr);
    d->findChild<QLineEdit*>("odfFileEdit")->setText(QString::fromLocal8Bit(argv[1]));
    if (!d->Generate())
        return 1;
    d->show();
    // Lets the shown window lay out and paint before grab captures it.
    QApplication::processEvents();
    const QString out = QString::fromLocal8Bit(argv[2]) + "/";
    d->grab().save(out + "microstructure_ipf.png");
    // Index 1 switches to boundary colouring. Events are processed again so the second grab shows
    // it.
    d->findChild<QComboBox*>("colourModeCombo")->setCurrentIndex(1);
    QApplication::processEvents();
    d->grab().save(out + "microstructure_boundaries.png");
    delete d;
    return 0;
}
