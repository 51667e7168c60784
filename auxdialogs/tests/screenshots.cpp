// Renders every tool dialog, filled in on the sample data, to PNG files
// for looking at: auxdialogs_screenshots OUTDIR SAMPLES_DIR.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <cstdio>

#include "auxdialogs/auxdialogs.h"
#include "auxdialogs/tool_dialogs.h"

namespace {

// Looks the line edit up by objectName and does nothing when none matches, so a renamed field
// leaves the dialog at its default instead of stopping the run.
void Set(QWidget* d, const char* name, const QString& text) {
    if (auto* e = d->findChild<QLineEdit*>(name))
        e->setText(text);
}
// Clicks through QAbstractButton::click, so push buttons, check boxes and radio buttons all fire
// their normal signals; a missing name is skipped silently.
void Click(QWidget* d, const char* name) {
    if (auto* b = d->findChild<QAbstractButton*>(name))
        b->click();
}
void Save(QWidget* d, const QString& file) {
    // The dialog must be shown and the event loop run once before grabbing, so that layout and
    // painting have happened and the picture is not blank.
    d->show();
    QApplication::processEvents();
    d->grab().save(file);
    // Each written path goes to stdout, so a caller can collect the list of pictures.
    std::printf("%s\n", file.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The QApplication is built before the argument check, and a missing argument ends with exit
    // code 2 before any dialog is made.
    if (argc < 3) {
        std::fprintf(stderr, "usage: auxdialogs_screenshots OUTDIR SAMPLES_DIR\n");
        return 2;
    }
    // A trailing slash is added so file names can be appended directly.
    const QString out = QString::fromLocal8Bit(argv[1]) + "/";
    const QString samples = QString::fromLocal8Bit(argv[2]) + "/";
    // Every dialog is a child of this hidden frame, and Qt deletes them with it when main returns.
    QWidget frame;

    auto* vf = new auxdialogs::COriVolFraction(&frame);
    Set(vf, "odfFileEdit", samples + "rolling_model.HODF");
    Click(vf, "calculateButton");
    // Blocks until the worker thread has finished, so the picture shows the result rather than the
    // running state.
    vf->WaitForResult();
    Save(vf, out + "volume_fraction.png");

    // The tool entry points return a QDialog pointer, so one variable is reused for every later
    // tool.
    QDialog* d = auxdialogs::OpenFastVolumeFractionTool(&frame);
    Set(d, "odfFileEdit", samples + "rolling_model.HODF");
    Click(d, "useThresholdCheck");
    Set(d, "thresholdEdit", "2");
    Click(d, "calculateButton");
    Save(d, out + "fast_volume_fraction.png");

    d = auxdialogs::OpenMisorientationTool(&frame);
    Set(d, "grain2Phi1Edit", "45");
    Set(d, "grain2PhiEdit", "70.53");
    Set(d, "grain2Phi2Edit", "45");
    Click(d, "calculateButton");
    Save(d, out + "misorientation.png");

    d = auxdialogs::OpenMillerEulerTool(&frame);
    Set(d, "eulerPhi1Edit", "90");
    Set(d, "eulerPhiEdit", "35.26");
    Set(d, "eulerPhi2Edit", "45");
    Click(d, "eulerToMillerButton");
    Save(d, out + "miller_euler.png");

    d = auxdialogs::OpenSymmetricOrientationsTool(&frame);
    Set(d, "eulerPhi1Edit", "35.26");
    Set(d, "eulerPhiEdit", "45");
    Click(d, "sampleSymCheck");
    Click(d, "calculateButton");
    Save(d, out + "symmetric_orientations.png");

    d = auxdialogs::OpenRotatePoleFigureTool(&frame);
    Set(d, "pfFileEdit", samples + "rolling_111.HPF");
    Click(d, "loadButton");
    Set(d, "ndAngleEdit", "30");
    Set(d, "rdAngleEdit", "20");
    Click(d, "previewButton");
    Save(d, out + "rotate_pf.png");

    d = auxdialogs::OpenRandomSampleTool(&frame);
    Set(d, "odfFileEdit", samples + "rolling_model.HODF");
    Set(d, "hEdit", "1");
    Set(d, "kEdit", "1");
    Set(d, "lEdit", "1");
    // The count is a spin box, not a line edit, so Set cannot reach it.
    if (auto* s = d->findChild<QSpinBox*>("countSpin"))
        s->setValue(2000);
    Click(d, "poleFigureButton");
    Save(d, out + "random_sample.png");

    auto* sphere = new auxdialogs::CMy3DPolFigDlg(&frame);
    sphere->LoadFile(samples + "rolling_111.HPF");
    // The view angles are fixed before the grab so the sphere picture is the same on every run.
    sphere->SetView(35, 40);
    Save(sphere, out + "pf_3d.png");
    return 0;
}
