// "Graph Options", "Legend Options" and "Dataset Options" of the scatter
// and line chart.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <memory>

#include "hires_dialog_parts.h"
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "platform/message_sink.h"
#include "plotkit/display_common.h"

namespace hiresplot {

namespace {

// Adds one control for each field of the chart record r, each bound to its field by pointer, then
// a last step that repairs the axis ranges.
void GraphPage(FormatDialog& d, HSLChartInfo& r) {
    d.Page("Graph Options");
    d.DoubleEdit("heightEdit", "Image height (mm):", "%.1f", &r.height);
    d.DoubleEdit("widthEdit", "Image width (mm):", "%.1f", &r.width);
    d.Slider("lineWidthSlider", "Line width (%.1f mm)", 1, 20, 0.1, &r.lineWidth);
    d.Check("showBorderCheck", "Show border", &r.showBorder);
    d.Slider("borderWidthSlider", "Border line width (%.1f mm)", 1, 10, 0.1, &r.borderWidth);
    d.Check("showMarksCheck", "Show marks", &r.showMarks);
    d.Slider("markSizeSlider", "Mark size (%.1f mm)", 1, 50, 0.1, &r.markSize);
    d.Check("autoAxesCheck", "Axis ranges follow the data", &r.autoAxes);
    d.DoubleEdit("xFromEdit", "x axis From", "%g", &r.xFrom);
    d.DoubleEdit("xToEdit", "x axis To", "%g", &r.xTo);
    d.DoubleEdit("xStepEdit", "x axis Tick every", "%g", &r.xStep);
    d.DoubleEdit("yFromEdit", "y axis From", "%g", &r.yFrom);
    d.DoubleEdit("yToEdit", "y axis To", "%g", &r.yTo);
    d.DoubleEdit("yStepEdit", "y axis Tick every", "%g", &r.yStep);
    d.Slider("tickLengthSlider", "Tick length (%.1f mm)", 1, 50, 0.1, &r.tickLength);
    d.Slider("tickWidthSlider", "Tick width (%.1f mm)", 1, 10, 0.1, &r.tickWidth);
    d.Check("showXLabelsCheck", "Show x axis labels", &r.showXLabels);
    d.Check("showYLabelsCheck", "Show y axis labels", &r.showYLabels);
    d.Check("showXTitleCheck", "Show x axis title", &r.showXTitle);
    d.TextEdit("xTitleEdit", "x axis title", r.xTitle, sizeof r.xTitle);
    d.Check("showYTitleCheck", "Show y axis title", &r.showYTitle);
    d.TextEdit("yTitleEdit", "y axis title", r.yTitle, sizeof r.yTitle);
    d.Check("showTitleCheck", "Show title", &r.showTitle);
    d.TextEdit("titleEdit", "Title", r.title, sizeof r.title);
    d.Check("specialLabelsCheck", "Show ideal orientations", &r.showSpecialLabels);
    d.FontCombo("labelFontCombo", "Font", r.labelFont, sizeof r.labelFont);
    d.IntCombo("labelFontSizeCombo", "Font size", 6, 35, &r.labelFontSize);
    d.IntCombo("titleFontSizeCombo", "Title font size", 6, 35, &r.titleFontSize);
    // Unusable ranges are put right rather than drawn.
    d.Bind([] {},
           [&r] {
               // Written as !(a > b) so that a NaN also counts as unusable: xFrom 0 with xTo 0
               // gives xTo 1.
               if (!(r.xTo > r.xFrom))
                   r.xTo = r.xFrom + 1;
               if (!(r.yTo > r.yFrom))
                   r.yTo = r.yFrom + 1;
               // A step that is zero, negative, NaN or gives more than 1000 ticks becomes a tenth
               // of the range: From 0, To 100, step 0.05 means 2000 ticks, so the step becomes 10.
               if (!(r.xStep > 0) || (r.xTo - r.xFrom) / r.xStep > 1000)
                   r.xStep = (r.xTo - r.xFrom) / 10;
               if (!(r.yStep > 0) || (r.yTo - r.yFrom) / r.yStep > 1000)
                   r.yStep = (r.yTo - r.yFrom) / 10;
           });
}

// Legend controls bound to r; legendPlace holds the index of the chosen place, 0 to 2.
void LegendPageOf(FormatDialog& d, HSLChartInfo& r) {
    d.Page("Legend Options");
    d.Check("showLegendCheck", "Show legend", &r.showLegend);
    d.Choice("legendPlaceCombo", "Place",
             {"Right of the graph", "Inside, top right", "Below the graph"}, &r.legendPlace);
    d.Check("legendFrameCheck", "Show frame", &r.legendFrame);
    d.Slider("legendFrameWidthSlider", "Frame line width (%.1f mm)", 1, 10, 0.1,
             &r.legendFrameWidth);
    d.FontCombo("legendFontCombo", "Font", r.legendFont, sizeof r.legendFont);
    d.IntCombo("legendFontSizeCombo", "Font size", 6, 35, &r.legendFontSize);
}

// The line shown in the page's controls; edits go to that line at once
// (the caller restores all lines when the dialog is cancelled).
void DatasetPage(FormatDialog& d, CHSLDisplay& chart) {
    d.Page("Dataset Options");
    auto* selector = new QComboBox;
    selector->setObjectName("datasetCombo");
    d.AddRow("Dataset", selector);
    auto* legend = new QLineEdit;
    legend->setObjectName("datasetLegendEdit");
    legend->setMaxLength(47);
    d.AddRow("Legend", legend);
    auto* visible = new QCheckBox("Visible");
    visible->setObjectName("datasetVisibleCheck");
    d.AddRow({}, visible);
    auto* colour = new QLineEdit;
    colour->setObjectName("datasetColourEdit");
    d.AddRow("Colour", colour);
    auto* mark = new QComboBox;
    mark->setObjectName("datasetMarkCombo");
    mark->addItems({"Circle", "Square", "Triangle", "Diamond", "Cross", "Plus"});
    d.AddRow("Mark", mark);
    auto* style = new QComboBox;
    style->setObjectName("datasetStyleCombo");
    style->addItems({"Line and marks", "Line only", "Marks only"});
    d.AddRow("Style", style);
    auto* remove = new QPushButton("Remove dataset");
    remove->setObjectName("removeDatasetButton");
    d.AddRow({}, remove);

    // The lambdas below copy c and the widget pointers by value, so they remain usable after this
    // function returns.
    CHSLDisplay* c = &chart;
    // Shared by store, show and the remove handler; -1 means no line is shown.
    auto current = std::make_shared<int>(-1);
    // Writes the controls back into line *current; colour text that QColor cannot parse leaves the
    // line's colour as it was.
    auto store = [=] {
        const int n = *current;
        if (n < 0 || n >= c->LineCount())
            return;
        HSLControl& k = c->LineRef(n).Control();
        plotkit::CopyText(k.legend, legend->text().toStdString());
        k.visible = visible->isChecked() ? 1 : 0;
        const QColor col(colour->text());
        if (col.isValid())
            k.colour = RGB(col.red(), col.green(), col.blue());
        k.markType = mark->currentIndex();
        k.lineStyle = style->currentIndex();
    };
    // Sets *current even for an index out of range such as -1, so a later store does nothing; mark
    // and style are clamped to the 6 and 3 entries of their combo boxes.
    auto show = [=](int n) {
        *current = n;
        if (n < 0 || n >= c->LineCount())
            return;
        const HSLControl& k = c->Line(n).Control();
        legend->setText(QString::fromStdString(c->Line(n).Legend()));
        visible->setChecked(k.visible != 0);
        colour->setText(
            QColor(GetRValue(k.colour), GetGValue(k.colour), GetBValue(k.colour)).name());
        mark->setCurrentIndex(std::clamp(k.markType, 0, 5));
        style->setCurrentIndex(std::clamp(k.lineStyle, 0, 2));
    };
    // Rebuilds the list as "Dataset No.1", "Dataset No.2", ... and shows line select.
    auto refill = [=](int select) {
        // Blocks currentIndexChanged while the list is cleared and refilled, so the handler below
        // cannot store stale control values into a line or show a passing index.
        const QSignalBlocker block(selector);
        selector->clear();
        for (int n = 0; n < c->LineCount(); ++n)
            selector->addItem(QString("Dataset No.%1").arg(n + 1));
        selector->setCurrentIndex(select);
        show(select);
    };
    QObject::connect(selector, &QComboBox::currentIndexChanged, selector, [=](int n) {
        // Stores before showing: in the other order the edits to the line being left would be
        // overwritten by the new line's values.
        store();
        show(n);
    });
    QObject::connect(remove, &QPushButton::clicked, selector, [=, &d] {
        const int n = *current;
        if (n < 0)
            return;
        // The last line cannot be removed, so the chart keeps at least one.
        if (c->LineCount() <= 1) {
            platform::ShowMessage("Can not remove all datasets.");
            return;
        }
        QMessageBox box(
            QMessageBox::Question, "Dataset Options",
            QString::asprintf("Dataset No.%d will be removed.          \n  Continue ?", n + 1),
            QMessageBox::Yes | QMessageBox::No, &d);
        box.setObjectName("removeDatasetQuestion");
        if (box.exec() != QMessageBox::Yes)
            return;
        store();
        c->RemoveLine(n);
        // Keeps the same position, or the new last line when the last one was removed: removing
        // No.3 of 3 selects No.2.
        refill(std::min(n, c->LineCount() - 1));
    });
    // Loading selects the first line, or none for an empty chart; applying stores the line that is
    // shown.
    d.Bind([=] { refill(c->LineCount() > 0 ? 0 : -1); }, store);
}

} // namespace

// Edits reach the chart while the dialog is open, so the record and the lines are copied before
// Load and put back when the dialog is not accepted.
int ChartFormatDialog(CHSLDisplay& chart) {
    FormatDialog d("Graph Options", "chartFormatDialog");
    d.setMinimumWidth(560);
    HSLChartInfo& r = chart.InfoRef();
    GraphPage(d, r);
    LegendPageOf(d, r);
    DatasetPage(d, chart);
    KeepDrawable(d, r);
    const HSLChartInfo savedInfo = r;
    const std::vector<CHSL_Line> savedLines = chart.Lines();
    d.Load();
    if (d.exec() == QDialog::Accepted) {
        d.Apply();
        return 1;
    }
    chart.SetLines(savedLines);
    chart.InfoRef() = savedInfo;
    return 0;
}

} // namespace hiresplot
