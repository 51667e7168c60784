#pragma once
// Windows that show results of a high-resolution ODF calculation at once,
// without the viewer: a pole figure or inverse pole figure recalculated
// from each of a list of ODFs, and one ODF section at a time. Each draws
// one high-resolution display object at (10, 10) at the screen's scale, shows the value
// under the cursor and opens the object's dialogs from its context menu.
// They are plain widgets; a host shows them as top-level or MDI windows.
// Closing one deletes it.
#include <QWidget>
#include <memory>
#include <string>

#include "dataformats/odf.h"
#include "hiresplot/hiresplot.h"
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "orimath/grid.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hiresplot {

class ViewerCanvas;

// What the three windows share: the ODF list, the canvas, the status line
// and the buttons.
class Hires2DViewer : public QWidget {
  public:
    // odfs: the list of ODF grids ([phi2][Phi][phi1] on the grid of info);
    // count: their number (read at each step, so the host may add more);
    // names: one per ODF. The host keeps all of them alive.
    Hires2DViewer(double**** odfs, int* count, const std::string* names, const std::string& title,
                  const RawHODFInfo* info, QWidget* parent);
    ~Hires2DViewer() override;

    int CurrentOdf() const { return current_; }
    // The object drawn (null before the first calculation).
    virtual CDisplayStructure* Display() = 0;
    // The status text of a cursor position on the canvas (empty when the
    // cursor is off the data).
    QString ReadoutAt(QPoint canvasPos);
    // The window's picture as the canvas shows it.
    QImage Picture();
    // Steps to the next ODF of the list (nothing with a single ODF).
    void NextOdf();
    virtual bool Refresh() = 0;
    QString Caption() const;

  protected:
    double*** Odf() const;
    void SetCaption(const QString& text);
    QPushButton* AddButton(const char* name, const QString& text);
    void Redraw();
    virtual QString StatusText(const std::string out[2]) const;
    virtual void ShowPage(HiresPage page) = 0;
    void contextMenuEvent(QContextMenuEvent* event) override;

    double**** odfs_;
    int* count_;
    const std::string* names_;
    RawHODFInfo info_{};
    int current_ = 0;

  private:
    friend class ViewerCanvas;
    ViewerCanvas* canvas_;
    QLineEdit* caption_;
    QLabel* status_;
    QWidget* buttons_;
};

// "Pole Figure Display".
class CPF_2DViewer : public Hires2DViewer {
  public:
    // hkl: the indices of the pole figure; create 0 shows the window at once.
    CPF_2DViewer(double**** odfs, int* count, const std::string* names, const std::string& title,
                 const RawHODFInfo* info, const int hkl[3], int create, QWidget* parent = nullptr);
    CDisplayStructure* Display() override { return display_.get(); }
    CHPFDisplay* PoleFigure() { return display_.get(); }
    bool Refresh() override;
    // "Set HKL": all three zero is refused with "H, K, and L can not be all
    // zero."; otherwise the indices are kept and the figure recalculated.
    bool SetIndices(double h, double k, double l);
    int SaveFile(const std::string& path);

  private:
    void ShowPage(HiresPage page) override;
    double hkl_[3] = {1, 1, 1};
    orimath::Grid2<double> pf_;
    std::unique_ptr<CHPFDisplay> display_;
};

// "Inverse Pole Figure Display".
class CIPF_2DViewer : public Hires2DViewer {
  public:
    // The sample direction starts as ND (a = 0, b = 0); hkl is kept for the
    // host's bookkeeping.
    CIPF_2DViewer(double**** odfs, int* count, const std::string* names, const std::string& title,
                  const RawHODFInfo* info, const int hkl[3], int create, QWidget* parent = nullptr);
    CDisplayStructure* Display() override { return display_.get(); }
    CHIPFDisplay* InversePoleFigure() { return display_.get(); }
    bool Refresh() override;
    // "Set Indices": tilt a from ND and azimuth b from RD of the sample
    // direction, degrees.
    bool SetDirection(double a, double b);
    int SaveFile(const std::string& path);
    // The frame labels of the sample axes.
    QString AxesText() const;

  private:
    void ShowPage(HiresPage page) override;
    QString StatusText(const std::string out[2]) const override;
    double a_ = 0, b_ = 0;
    orimath::Grid2<double> ipf_;
    double axes_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::unique_ptr<CHIPFDisplay> display_;
    QLabel* axesLabel_ = nullptr;
};

// "ODF Viewer": one section of constant phi2 at a time.
class CODF_Single_Sec_Viewer : public Hires2DViewer {
  public:
    CODF_Single_Sec_Viewer(double**** odfs, int* count, const std::string* names,
                           const std::string& title, const RawHODFInfo* info, int initialOdf,
                           int section, int create, QWidget* parent = nullptr);
    CDisplayStructure* Display() override { return display_.get(); }
    CHODFDisplay* Sections() { return display_.get(); }
    bool Refresh() override;
    int Section() const { return section_; }
    void NextSection();
    int SaveOdf(const std::string& path);

  private:
    void ShowPage(HiresPage page) override;
    QString StatusText(const std::string out[2]) const override;
    int section_ = 0;
    std::unique_ptr<CHODFDisplay> display_;
};

} // namespace hiresplot
