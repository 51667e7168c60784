// render-hires: draws one high-resolution display object from a data file
// into a PNG through the QPainter device context, cropped to the object's
// bounding rectangle.
//   render-hires pf FILE.HPF OUT.png
//   render-hires odf FILE.HODF OUT.png [phi|phi1|phi2]
//   render-hires ipf FILE.HIPF OUT.png [complete]
//   render-hires chart FILE.HODF OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dataformats/inversepf.h"
#include "dataformats/polefigure.h"
#include "hiresplot/hiresplot.h"
#include "orimath/arrays.h"
#include "platform_qt/qt_dc.h"

namespace {

// Prints the message to standard error and returns 1, which main hands back as the exit status.
int Fail(const char* what) {
    std::fprintf(stderr, "render-hires: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return Fail("usage: render-hires pf|odf|ipf|chart FILE OUT.png [option]");
    // Drawing text with QPainter needs a QGuiApplication to exist.
    QGuiApplication app(argc, argv);
    const std::string kind = argv[1], file = argv[2], out = argv[3];
    // The optional fifth argument is empty when absent.
    const std::string option = argc > 4 ? argv[4] : "";
    std::unique_ptr<CDisplayStructure> object;
    if (kind == "pf") {
        PFFileInfo info;
        int nA = 0, nB = 0;
        // A negative type means the file is not a recognised pole figure, and no read is tried.
        const int type = Get_PF_File_Type(file);
        double** grid = type >= 0 ? Open_PF_File(file.c_str(), &info, type, &nA, &nB) : nullptr;
        if (!grid)
            return Fail("cannot read the pole figure");
        auto pf = std::make_unique<CHPFDisplay>(file.c_str());
        const int ok = pf->SetData(info.resolution, grid, nA, nB);
        // The read grid is freed whether or not SetData accepted it, since the display keeps its
        // own copy.
        FreeMem2D(grid, nA, nB);
        if (!ok)
            return Fail("the grid does not fit its resolution");
        object = std::move(pf);
    } else if (kind == "odf") {
        auto odf = std::make_unique<CHODFDisplay>();
        // Any option other than phi or phi1, none included, selects phi2 sections.
        const int code = option == "phi"    ? kSectionPhi
                         : option == "phi1" ? kSectionPhi1
                                            : kSectionPhi2;
        if (!odf->SetData(file, code))
            return Fail("cannot read the ODF");
        // Called only after SetData has read the file.
        odf->InitializeDisplay();
        object = std::move(odf);
    } else if (kind == "ipf") {
        IPFFileInfo info;
        int nA = 0, nB = 0;
        const int type = Get_IPF_File_Type(file);
        double** grid = type >= 0 ? Open_IPF_File(file.c_str(), &info, type, &nA, &nB) : nullptr;
        if (!grid)
            return Fail("cannot read the inverse pole figure");
        // The display is built from the file's header before the grid is set.
        std::unique_ptr<CHIPFDisplay> ipf(CHIPFDisplay::FromFileInfo(info));
        const int ok = ipf->SetData(grid, nA, nB);
        FreeMem2D(grid, nA, nB);
        if (!ok)
            return Fail("the grid does not fit its resolution");
        // The option complete sets form 0 in the record.
        if (option == "complete")
            ipf->InfoRef().form = 0;
        object = std::move(ipf);
    } else if (kind == "chart") {
        auto chart = std::make_unique<CHSLDisplay>(kHSLAlphaFibre);
        // Two alpha fibre lines at phi2 45, at phi1 0 and then 90; the second is tried only if the
        // first was added.
        int status = chart->AddDataset(file, 0, 45);
        if (status == kHSLAdded) {
            auto gamma = std::make_unique<CHSLDisplay>(kHSLEpsilonFibre);
            status = chart->AddDataset(file, 90, 45);
        }
        if (status != kHSLAdded)
            return Fail("cannot read the lines");
        object = std::move(chart);
    } else {
        return Fail("unknown kind");
    }
    // Selection marks are drawn only when the option is 'selected'.
    object->SetSelection(option == "selected" ? 1 : 0);
    const int scale = 6;
    // A large white canvas; drawing starts at 100, 100 at scale 6.
    QImage image(5000, 4000, QImage::Format_RGB32);
    image.fill(Qt::white);
    RECT rect{};
    {
        // The painter is scoped so that painting ends before the image is copied.
        QPainter painter(&image);
        CQtDC dc(&painter);
        object->Draw(&dc, {100, 100}, scale, nullptr);
        // The bounding rectangle is read after Draw, which lays it out.
        rect = object->GetRect();
    }
    const int m = 20;
    // Crops to the bounding rectangle plus a 20 pixel margin on each side.
    QImage cropped = image.copy(rect.left - m, rect.top - m, rect.right - rect.left + 2 * m,
                                rect.bottom - rect.top + 2 * m);
    if (!cropped.save(QString::fromStdString(out)))
        return Fail("cannot write the picture");
    // Reports the written file and its size on success.
    std::printf("%s: %d x %d\n", out.c_str(), cropped.width(), cropped.height());
    return 0;
}
