// High-resolution objects: made from data files by the Add commands, and
// copied for the clipboard and the history.
#include "hiresplot_factory.h"

#include <cstring>
#include <optional>

#include "dataformats/file_layouts.h"
#include "display_lists.h"
#include "hiresplot/hiresplot.h"
#include "object_codec.h"
#include "object_factory.h"

namespace lumeno {

namespace {

// Probes the file, finds a layout of the given family and reads through it. Every failure gives
// nullopt: no layout matches, the read returns nothing, or the read data has no grid2 tree. The
// Make functions below treat nullopt as an unreadable file and return null.
std::optional<dataformats::FileData> ReadFamily(const std::string& name,
                                                dataformats::FileFamily family) {
    dataformats::FileProbe probe(name);
    const dataformats::FileLayout* layout = dataformats::DetectLayout(probe, family);
    if (layout == nullptr)
        return std::nullopt;
    auto data = layout->Read(name);
    if (!data || data->grid2.Tree() == nullptr)
        return std::nullopt;
    return std::move(*data);
}

// Byte form of the object's info record, or an empty vector when the object is not a Display; the
// pole figure and inverse pole figure codecs use it as their second member.
template <class Display, class Record> std::vector<uint8_t> InfoBytes(CDisplayStructure& o) {
    auto* d = dynamic_cast<Display*>(&o);
    return d != nullptr ? BytesOf<Record>(d->GetInfo()) : std::vector<uint8_t>{};
}

} // namespace

// Null when the file gives no readable pole figure data or SetData rejects the grid; otherwise the
// figure owns the data set from grid2 with the file's resolution.
std::unique_ptr<CDisplayStructure> MakePoleFigureObject(const std::string& name, bool magnetic) {
    auto data = ReadFamily(name, dataformats::FileFamily::PoleFigure);
    if (!data)
        return nullptr;
    auto pf = std::make_unique<CHPFDisplay>(name.c_str());
    const auto& grid = data->grid2;
    if (!pf->SetData(data->description.pf.resolution, grid.Tree(), grid.alphaCount(),
                     grid.betaCount()))
        return nullptr;
    // The info record is read back, changed by ClearForMagneticMap and written whole, after
    // SetData, so the change applies to the record of the loaded figure.
    if (magnetic) {
        HPFInfo info = pf->GetInfo();
        hiresplot::ClearForMagneticMap(info);
        pf->SetInfo(info);
    }
    return pf;
}

// FromFileInfo builds the figure from the file's description and the unique_ptr takes its result;
// null when it returns null or SetData rejects the grid.
std::unique_ptr<CDisplayStructure> MakeInversePoleFigureObject(const std::string& name) {
    auto data = ReadFamily(name, dataformats::FileFamily::InversePoleFigure);
    if (!data)
        return nullptr;
    std::unique_ptr<CHIPFDisplay> ipf(CHIPFDisplay::FromFileInfo(data->description.ipf));
    const auto& grid = data->grid2;
    if (!ipf || !ipf->SetData(grid.Tree(), grid.alphaCount(), grid.betaCount()))
        return nullptr;
    return ipf;
}

// Null when no ODF layout matches or SetData fails for the chosen section (0 Phi, 1 phi1, 2 phi2).
std::unique_ptr<CDisplayStructure> MakeODFObject(const std::string& name, int section) {
    // The layout is tested first so that an unreadable file gets the
    // document's one message, not the display's as well.
    dataformats::FileProbe probe(name);
    if (dataformats::DetectLayout(probe, dataformats::FileFamily::ODF) == nullptr)
        return nullptr;
    auto odf = std::make_unique<CHODFDisplay>();
    if (!odf->SetData(name, section))
        return nullptr;
    // Runs only after SetData succeeded, so a failed read never reaches display set-up.
    odf->InitializeDisplay();
    return odf;
}

// A chart of the given kind holding one dataset; any AddDataset result other than kHSLAdded gives
// null and drops the chart.
std::unique_ptr<CDisplayStructure> MakeLineObject(const std::string& name, int chartKind,
                                                  double constant1, double constant2) {
    auto chart = std::make_unique<CHSLDisplay>(chartKind);
    if (chart->AddDataset(name, constant1, constant2) != kHSLAdded)
        return nullptr;
    return chart;
}

// Registers a copier and a byte function for each of the four high-resolution lists. Each copier
// returns null when the object is not of its list's type, and otherwise builds a new object from
// the original's data and info.
void InstallHiresplotCodecs() {
    RegisterObjectCodec(kListHPF,
                        ObjectCodec{[](CDisplayStructure& o) -> std::unique_ptr<CDisplayStructure> {
                                        auto* pf = dynamic_cast<CHPFDisplay*>(&o);
                                        if (pf == nullptr)
                                            return nullptr;
                                        const HPFInfo info = pf->GetInfo();
                                        // The copy starts with an empty name; SetData takes the
                                        // original's data with its row and column counts, then
                                        // SetInfo writes the original's whole record over what
                                        // SetData left.
                                        auto copy = std::make_unique<CHPFDisplay>("");
                                        copy->SetData(info.resolution, pf->GetData(), pf->Rows(),
                                                      pf->Cols());
                                        copy->SetInfo(info);
                                        // bBlackWhite is copied on its own, as are those of the
                                        // other three copiers.
                                        copy->bBlackWhite = pf->bBlackWhite;
                                        return copy;
                                    },
                                    InfoBytes<CHPFDisplay, HPFInfo>});
    RegisterObjectCodec(kListHIPF,
                        ObjectCodec{[](CDisplayStructure& o) -> std::unique_ptr<CDisplayStructure> {
                                        auto* ipf = dynamic_cast<CHIPFDisplay*>(&o);
                                        if (ipf == nullptr)
                                            return nullptr;
                                        const HIPFInfo info = ipf->GetInfo();
                                        // The constructor gets the resolution, crystal type, both
                                        // angles and directions from the original's info before
                                        // the data and the full record are set.
                                        auto copy = std::make_unique<CHIPFDisplay>(
                                            info.resolution, info.crystalType, info.angle1,
                                            info.angle2, info.directions);
                                        copy->SetData(ipf->GetData(), ipf->Rows(), ipf->Cols());
                                        copy->SetInfo(info);
                                        copy->bBlackWhite = ipf->bBlackWhite;
                                        return copy;
                                    },
                                    InfoBytes<CHIPFDisplay, HIPFInfo>});
    RegisterObjectCodec(
        kListHODF, ObjectCodec{[](CDisplayStructure& o) -> std::unique_ptr<CDisplayStructure> {
                                   auto* odf = dynamic_cast<CHODFDisplay*>(&o);
                                   if (odf == nullptr)
                                       return nullptr;
                                   const HODFInfo info = odf->GetInfo();
                                   auto copy = std::make_unique<CHODFDisplay>();
                                   // Info is set before the sections are appended and again after
                                   // them, so the copy ends with the original's record.
                                   copy->SetInfo(info);
                                   const std::vector<int> numbers = odf->SectionNumbers();
                                   // Sections are appended in index order, each with its number
                                   // and the record's rows and cols, so the copy's section numbers
                                   // follow the original's order.
                                   for (size_t i = 0; i < numbers.size(); ++i)
                                       copy->AppendSection(odf->GetSectionData(static_cast<int>(i)),
                                                           numbers[i], info.rows, info.cols);
                                   copy->SetInfo(info);
                                   copy->bBlackWhite = odf->bBlackWhite;
                                   return copy;
                               },
                               [](CDisplayStructure& o) {
                                   auto* odf = dynamic_cast<CHODFDisplay*>(&o);
                                   if (odf == nullptr)
                                       return std::vector<uint8_t>{};
                                   // Info bytes followed by one byte per section number, each
                                   // number cast to uint8_t.
                                   auto bytes = BytesOf(odf->GetInfo());
                                   for (int n : odf->SectionNumbers())
                                       bytes.push_back(static_cast<uint8_t>(n));
                                   return bytes;
                               }});
    RegisterObjectCodec(
        kListHSL, ObjectCodec{[](CDisplayStructure& o) -> std::unique_ptr<CDisplayStructure> {
                                  auto* chart = dynamic_cast<CHSLDisplay*>(&o);
                                  if (chart == nullptr)
                                      return nullptr;
                                  const HSLChartInfo info = chart->GetInfo();
                                  auto copy = std::make_unique<CHSLDisplay>(info.kind);
                                  // Each line is appended with its values and control record, then
                                  // SetInfo writes the original chart's record.
                                  for (int n = 0; n < chart->LineCount(); ++n)
                                      copy->AppendLine(chart->Line(n).Values(),
                                                       chart->Line(n).Control(), true);
                                  copy->SetInfo(info);
                                  copy->bBlackWhite = chart->bBlackWhite;
                                  return copy;
                              },
                              [](CDisplayStructure& o) {
                                  auto* chart = dynamic_cast<CHSLDisplay*>(&o);
                                  if (chart == nullptr)
                                      return std::vector<uint8_t>{};
                                  // The chart block, then each line's control and values.
                                  auto bytes = BytesOf(chart->GetInfo());
                                  // Per line, the control record's bytes come first, then Count()
                                  // doubles as raw bytes; a line of 3 values adds its control
                                  // bytes and 24 value bytes.
                                  for (int n = 0; n < chart->LineCount(); ++n) {
                                      const auto c = BytesOf(chart->Line(n).Control());
                                      bytes.insert(bytes.end(), c.begin(), c.end());
                                      const auto* v =
                                          reinterpret_cast<const uint8_t*>(chart->Line(n).Values());
                                      bytes.insert(bytes.end(), v,
                                                   v + chart->Line(n).Count() * sizeof(double));
                                  }
                                  return bytes;
                              }});
}

} // namespace lumeno
