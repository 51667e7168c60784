// The dialogs of the high-resolution ODF sections.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cmath>
#include <set>

#include "hires_dialog_parts.h"
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "platform/message_sink.h"

namespace hiresplot {

namespace {

QString AngleText(double degrees) {
    if (std::fabs(degrees - std::round(degrees)) < 1e-9)
        return QString::number(static_cast<int>(std::lround(degrees)));
    return QString::asprintf("%.2f", degrees);
}

// Only the horizontal axis name has a distance field. The ticks have a separate switch and step
// for each axis, but share one length and one width.
void PlotPage(FormatDialog& d, HODFInfo& r) {
    d.Page("Plot Options");
    d.DoubleEdit("sectionWidthEdit", "ODF section width (mm):", "%.1f", &r.sectionWidth);
    d.IntSlider("sectionsPerRowSlider", "Number of sections per row: %d", 1, 12, &r.sectionsPerRow);
    d.Check("titleCheck", "Show section titles", &r.titleOn);
    d.Choice("titleAlignCombo", "Title alignment", {"Left", "Center", "Right"}, &r.titleAlign);
    d.FontCombo("titleFontCombo", "Title font", r.titleFont, sizeof r.titleFont);
    d.IntCombo("titleFontSizeCombo", "Title font size", 6, 35, &r.titleFontSize);
    d.Check("hNameCheck", "Show horizontal axis name", &r.hNameOn);
    d.Check("vNameCheck", "Show vertical axis name", &r.vNameOn);
    d.DoubleEdit("hNameDistanceEdit", "Distance from axis (mm)", "%.1f", &r.hNameDistance);
    d.Check("hTicksCheck", "Horizontal ticks", &r.hTicksOn);
    d.Check("vTicksCheck", "Vertical ticks", &r.vTicksOn);
    d.IntEdit("hTickStepEdit", "Tick every (degrees)", &r.hTickStep, 1, 360);
    d.IntEdit("vTickStepEdit", "Vertical tick every (degrees)", &r.vTickStep, 1, 360);
    d.Slider("tickLengthSlider", "Tick length (%.1f mm)", 1, 50, 0.1, &r.tickLength);
    d.Slider("tickWidthSlider", "Tick width (%.1f mm)", 1, 10, 0.1, &r.tickWidth);
    d.Check("showBorderCheck", "Show border", &r.showBorder);
    d.Slider("borderWidthSlider", "Border line width (%.1f mm)", 1, 10, 0.1, &r.borderWidth);
    d.Check("showKeyCheck", "Show key", &r.showKey);
    d.IntCombo("keyFontSizeCombo", "Key font size", 6, 35, &r.keyFontSize);
}

// Euler angle ranges drawn of each section and the sections shown.
void MapPage(FormatDialog& d, CHODFDisplay& odf) {
    // Takes the display object rather than only its record, because the shown sections belong to
    // the object while the angle ranges belong to the record.
    HODFInfo& r = odf.InfoRef();
    d.Page("Contour Map Options");
    // This is the grid step in degrees. Combo item k reads k * res, so with res 5 and 19 columns
    // the items run from "0" to "90".
    const double res = r.resolution;
    // Each item carries its index k as data, so the field stores a grid index, not degrees.
    // Loading clamps the stored index into 0..count-1, so a record holding 25 with 19 items
    // selects the last item.
    auto rangeCombo = [&](const char* name, const char* label, int count, int* field) {
        auto* combo = new QComboBox;
        combo->setObjectName(name);
        for (int k = 0; k < count; ++k)
            combo->addItem(AngleText(k * res), k);
        d.AddRow(label, combo);
        d.Bind([=] { combo->setCurrentIndex(std::clamp(*field, 0, count - 1)); },
               [=] { *field = combo->currentData().toInt(); });
        return combo;
    };
    d.Info("rangesCaption", "Euler angle ranges");
    rangeCombo("hFromCombo", "Horizontal from", r.cols, &r.hFrom);
    rangeCombo("hToCombo", "Horizontal to", r.cols, &r.hTo);
    rangeCombo("vFromCombo", "Vertical from", r.rows, &r.vFrom);
    rangeCombo("vToCombo", "Vertical to", r.rows, &r.vTo);
    // "to" stays above "from".
    d.Bind([] {},
           [&r] {
               if (r.hTo <= r.hFrom)
                   r.hTo = std::min(r.cols - 1, r.hFrom + 1), r.hFrom = r.hTo - 1;
               if (r.vTo <= r.vFrom)
                   r.vTo = std::min(r.rows - 1, r.vFrom + 1), r.vFrom = r.vTo - 1;
           });

    // Puts the sections in use on the left and the other sections on the right. "-->" moves the
    // selected left entries to the right, and "<--" moves them back.
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    auto* existing = new QListWidget;
    existing->setObjectName("existingList");
    existing->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* available = new QListWidget;
    available->setObjectName("availableList");
    available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* remove = new QPushButton("-->");
    remove->setObjectName("removeSectionButton");
    auto* add = new QPushButton("<--");
    add->setObjectName("addSectionButton");
    grid->addWidget(new QLabel("Existing:"), 0, 0);
    grid->addWidget(new QLabel("Available:"), 0, 2);
    grid->addWidget(existing, 1, 0, 2, 1);
    grid->addWidget(remove, 1, 1);
    grid->addWidget(add, 2, 1);
    grid->addWidget(available, 1, 2, 2, 1);
    d.AddRow({}, box);
    // Section numbers 0..limit-1 are the ones offered. Any of them the object does not hold goes
    // to the available list.
    const int limit = SectionLimit(r.sectionAngle, r.nPhi1, r.nPhi, r.nPhi2);
    // Each entry shows n * res degrees and keeps n under Qt::UserRole, where the other lambdas
    // read it back.
    auto item = [res](int n) {
        auto* it = new QListWidgetItem(AngleText(n * res));
        it->setData(Qt::UserRole, n);
        return it;
    };
    // Collects the section numbers in the list's current order. Sorting is left to fill.
    auto sortList = [](QListWidget* list) {
        std::vector<int> numbers;
        for (int i = 0; i < list->count(); ++i)
            numbers.push_back(list->item(i)->data(Qt::UserRole).toInt());
        return numbers;
    };
    // Sorts its own copy and rebuilds the list, so both lists stay in ascending order after every
    // move.
    auto fill = [=](QListWidget* list, std::vector<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        list->clear();
        for (int n : numbers)
            list->addItem(item(n));
    };
    // Moves the selected numbers into the other list. With existing {0, 2, 4} and 2 selected for
    // removal, existing becomes {0, 4} and 2 takes its sorted place among the available numbers.
    auto move = [=](QListWidget* from, QListWidget* to, bool removing) {
        const auto selected = from->selectedItems();
        if (selected.isEmpty())
            return;
        // Refuses to remove when every entry in the existing list is selected, so at least one
        // section stays.
        if (removing && selected.size() >= from->count()) {
            platform::ShowMessage("Can not remove all sections.");
            return;
        }
        std::vector<int> target = sortList(to);
        std::set<int> moved;
        for (auto* it : selected)
            moved.insert(it->data(Qt::UserRole).toInt());
        std::vector<int> rest;
        for (int n : sortList(from))
            if (!moved.count(n))
                rest.push_back(n);
        target.insert(target.end(), moved.begin(), moved.end());
        fill(from, rest);
        fill(to, target);
    };
    QObject::connect(remove, &QPushButton::clicked, existing,
                     [=] { move(existing, available, true); });
    QObject::connect(add, &QPushButton::clicked, existing,
                     [=] { move(available, existing, false); });
    // The callbacks run later, from the dialog. A [=] capture of the reference odf would copy the
    // object, so a pointer is captured to reach the real object.
    CHODFDisplay* object = &odf;
    d.Bind(
        [=] {
            // Loading shows the object's current sections on the left and every other number below
            // limit on the right.
            const std::vector<int> held = object->SectionNumbers();
            std::vector<int> others;
            for (int n = 0; n < limit; ++n)
                if (std::find(held.begin(), held.end(), n) == held.end())
                    others.push_back(n);
            fill(existing, held);
            fill(available, others);
        },
        [=] {
            // Sections missing from the object are read with one AddSectionsFromFile call before
            // any removals. Sections no longer listed are then removed one at a time.
            const std::vector<int> wanted = sortList(existing);
            const std::vector<int> held = object->SectionNumbers();
            std::vector<int> toAdd;
            for (int n : wanted)
                if (std::find(held.begin(), held.end(), n) == held.end())
                    toAdd.push_back(n);
            if (!toAdd.empty())
                object->AddSectionsFromFile(toAdd);
            for (int n : held)
                if (std::find(wanted.begin(), wanted.end(), n) == wanted.end())
                    object->RemoveSection(n);
        });
}

void InfoPage(FormatDialog& d, const HODFInfo& r) {
    d.Page("ODF Information");
    // Most lines come from the raw ODF record r.odf. Resolution comes from r itself.
    const RawHODFInfo& o = r.odf;
    d.Info("pathInfo", QString("File: ") + QString::fromLocal8Bit(o.path));
    d.Info("pfCountInfo", QString::asprintf("Number of PF used in calculation: %d", o.nPF));
    d.Info("normalizedInfo", QString::asprintf("Pole figures are%s normalized before calculation",
                                               o.normalized ? "" : " not"));
    d.Info("iterationInfo", QString::asprintf("Number of iteration: %d", o.iterations));
    d.Info("fibreInfo", o.fibreAverage ? "Forced fiber avarage" : "No forced fiber avarage");
    d.Info("sampleSymInfo",
           QString::asprintf("Assuming%s sample symetry (4 Fold)", o.sampleSymmetry ? "" : " no"));
    d.Info("resolutionInfo", QString::asprintf("Resolution: %.2f", r.resolution));
}

// Unlike the pole figure dialogs, this takes the display object, because ContourMap here builds
// MapPage, which edits the object's sections.
void AddPage(FormatDialog& d, CHODFDisplay& odf, HiresPage page) {
    HODFInfo& r = odf.InfoRef();
    switch (page) {
    case HiresPage::Plot:
        PlotPage(d, r);
        break;
    case HiresPage::Legend:
        LegendPage(d, r);
        break;
    case HiresPage::ContourLevels:
        ContourLevelPage(d, r,
                         QString::asprintf("Contour Colors and Levels: (max. = %.1f)", r.maximum));
        break;
    case HiresPage::ContourMap:
        MapPage(d, odf);
        break;
    case HiresPage::Info:
        InfoPage(d, r);
        break;
    }
}

// ContourLevels falls to the default title. ContourMap has its own title, because it has its own
// page here.
const char* Title(HiresPage page) {
    switch (page) {
    case HiresPage::Plot:
        return "Plot Options";
    case HiresPage::Legend:
        return "Legend Options";
    case HiresPage::ContourMap:
        return "Contour Map Options";
    case HiresPage::Info:
        return "ODF Information";
    default:
        return "Contour Level Options";
    }
}

// Sections are not part of the record: a cancelled dialog puts the whole
// object back.
int Run(FormatDialog& d, CHODFDisplay& odf) {
    // The copy covers the whole object, so the record and the sections come back together. Returns
    // 1 after Apply when the dialog is accepted, and 0 otherwise.
    const CHODFDisplay saved = odf;
    d.Load();
    if (d.exec() == QDialog::Accepted) {
        d.Apply();
        return 1;
    }
    odf = saved;
    return 0;
}

} // namespace

// Builds five pages, the contour map among them. KeepDrawable checks the object's record after
// every page.
int HODFFormatDialog(CHODFDisplay& odf) {
    FormatDialog d("ODF Options", "hodfFormatDialog");
    d.setMinimumWidth(560);
    for (HiresPage p : {HiresPage::Plot, HiresPage::ContourLevels, HiresPage::ContourMap,
                        HiresPage::Legend, HiresPage::Info})
        AddPage(d, odf, p);
    KeepDrawable(d, odf.InfoRef());
    return Run(d, odf);
}

// Builds only the requested page. Run still restores the whole object when the dialog is not
// accepted.
int HODFPageDialog(CHODFDisplay& odf, HiresPage page) {
    FormatDialog d(Title(page), "hodfPageDialog");
    d.setMinimumWidth(560);
    AddPage(d, odf, page);
    KeepDrawable(d, odf.InfoRef());
    return Run(d, odf);
}

} // namespace hiresplot
