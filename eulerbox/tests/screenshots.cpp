// Renders the 3-D ODF display of an ODF file to a PNG for looking at:
// eulerbox_screenshots ODF OUT.png [yaw pitch].
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "eulerbox/odf_3d_view.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: eulerbox_screenshots ODF OUT.png [yaw pitch]\n");
        return 2;
    }
    C3DDisDlg2 d(nullptr);
    if (!d.LoadODF(QString::fromLocal8Bit(argv[1])))
        return 1;
    if (argc >= 5)
        d.SetView(std::atof(argv[3]), std::atof(argv[4]));
    d.show();
    QApplication::processEvents();
    return d.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
