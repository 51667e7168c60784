/*
 * Builds display objects from data files for the Add commands and reports which lists this build
 * can make. GBCD charts are read here through the GBCD file functions. The text object depends on
 * a build flag. Without the high-resolution library, the file-based makers for its lists return
 * null.
 */
#include "object_factory.h"

#include <cstring>

#include "dataformats/gbcd.h"
#include "display_lists.h"
#include "plotkit/gbcd_structure.h"

#if LUMENO_HAVE_HIRESPLOT
#include "hiresplot_factory.h"
#endif
#if LUMENO_HAVE_RICHLABEL
#include "richlabel/text_structure.h"
#endif

namespace lumeno {

bool FactoryAvailable(int list) {
    switch (list) {
    case kListGBCD:
        return true;
    case kListText:
        return LUMENO_HAVE_RICHLABEL != 0;
    case kListHODF:
    case kListHPF:
    case kListHIPF:
    case kListHSL:
        return LUMENO_HAVE_HIRESPLOT != 0;
    default:
        return false;
    }
}

std::unique_ptr<CDisplayStructure> MakeGBCDObject(const std::string& name) {
    // A negative file type ends the attempt with null before the file is opened.
    const int type = Get_GBCD_File_Type(name.c_str());
    if (type < 0)
        return nullptr;
    GBCDFileInfo info;
    // The arrays start zeroed, so any entry Open_GBCD_File leaves unwritten reads 0.
    double angle[kGBCDAngleCount] = {};
    double csl[kCSLClassCount] = {};
    if (!Open_GBCD_File(name.c_str(), &info, type, angle, csl))
        return nullptr;
    // The chart's cubic test reads the crystal description, so it gets the
    // description the file carries, not the file's name.
    auto chart = std::make_unique<CGBCDStructure>(info.cslCalculated, info.description);
    // IniData takes the CSL classes first and the angle distribution second.
    chart->IniData(csl, angle);
    return chart;
}

#if !LUMENO_HAVE_HIRESPLOT
std::unique_ptr<CDisplayStructure> MakePoleFigureObject(const std::string&, bool) {
    return nullptr;
}
std::unique_ptr<CDisplayStructure> MakeInversePoleFigureObject(const std::string&) {
    return nullptr;
}
std::unique_ptr<CDisplayStructure> MakeODFObject(const std::string&, int) {
    return nullptr;
}
std::unique_ptr<CDisplayStructure> MakeLineObject(const std::string&, int, double, double) {
    return nullptr;
}
#endif

std::unique_ptr<CDisplayStructure> MakeTextObject() {
#if LUMENO_HAVE_RICHLABEL
    return std::make_unique<CTextStructure>();
#else
    return nullptr;
#endif
}

} // namespace lumeno
