#pragma once
// The tool dialog classes. They are modeless, take the main frame as parent
// and delete themselves when closed (the Open* functions of auxdialogs.h
// create and show them). Every control has an objectName.
#include <QDialog>
#include <QPointF>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "orimath/grid.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QThread;
struct PFFileInfo;

namespace auxdialogs {

class CrystalLatticeBox;
class EulerEdits;
class PoleFigureView;

// Asks a Yes/No question; true for Yes. The dialogs use a message box;
// tests install their own answer.
using QuestionFn = std::function<bool(const QString& text)>;

// Volume fraction of an ODF near an ideal orientation or along a fibre
// {hkl} || ND. The calculation runs on a worker thread: the progress bar
// moves, "Stop" ends it, and closing the dialog stops and waits for it.
class COriVolFraction : public QDialog {
    Q_OBJECT
  public:
    explicit COriVolFraction(QWidget* parent);
    ~COriVolFraction() override;

    void SetQuestion(QuestionFn question) { question_ = std::move(question); }
    bool IsRunning() const { return worker_ != nullptr; }
    // Waits until a running calculation has finished and its result shows.
    void WaitForResult();

  signals:
    void calculationFinished(double fraction);

  private:
    void SetMode(int mode);
    void OnOrientationItem(int item);
    void OnFibreItem(int item);
    void OnBrowse();
    void OnCalculate();
    void OnWorkerDone();

    QRadioButton* idealRadio_;
    QRadioButton* fibreRadio_;
    QComboBox* orientationList_;
    EulerEdits* angles_;
    QLineEdit* tolerance_;
    QCheckBox* sampleSym_;
    QComboBox* fibreList_;
    QLineEdit* hkl_[3];
    QLineEdit* fibreTolerance_;
    QLineEdit* odfFile_;
    QPushButton* browse_;
    QLabel* result_;
    QProgressBar* progress_;
    QPushButton* calculate_;
    QPushButton* stop_;
    QuestionFn question_;
    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stopFlag_;
    std::shared_ptr<double> workerResult_;
};

// Volume fraction of the cells of an ODF selected by Euler-angle ranges,
// by intensity above a value, or both; any resolution.
class CFastVF : public QDialog {
    Q_OBJECT
  public:
    explicit CFastVF(QWidget* parent);

  private:
    void OnBrowse();
    void OnCalculate();

    QLineEdit* odfFile_;
    QCheckBox* useRanges_;
    QLineEdit* from_[3];
    QLineEdit* to_[3];
    QCheckBox* useThreshold_;
    QLineEdit* threshold_;
    QLabel* info_;
    QLabel* result_;
};

// Misorientation angle, axis and (cubic) CSL class of two orientations.
class CMisOriAxis : public QDialog {
    Q_OBJECT
  public:
    explicit CMisOriAxis(QWidget* parent);

  private:
    void OnCalculate();
    CrystalLatticeBox* crystal_;
    EulerEdits* grain1_;
    EulerEdits* grain2_;
    QLabel* angle_;
    QLabel* axis_;
    QLabel* csl_;
};

// Miller indices (hkl)[uvw] <-> Euler angles, with the equivalent set.
class CMillerEuler : public QDialog {
    Q_OBJECT
  public:
    explicit CMillerEuler(QWidget* parent);

  private:
    void OnEulerToMiller();
    void OnMillerToEuler();
    void ShowEquivalents(const std::array<double, 3>& euler);
    CrystalLatticeBox* crystal_;
    EulerEdits* euler_;
    QLineEdit* miller_[6];
    QPlainTextEdit* equivalents_;
};

// The symmetrically equivalent orientations, copyable as text.
class CSymOri : public QDialog {
    Q_OBJECT
  public:
    explicit CSymOri(QWidget* parent);
    QString Text() const;

  private:
    void OnCalculate();
    CrystalLatticeBox* crystal_;
    EulerEdits* euler_;
    QCheckBox* sampleSym_;
    QPlainTextEdit* list_;
    QLabel* count_;
};

// A pole figure file turned about the sample axes, shown before and after,
// saved as HPF.
class CRotatePF : public QDialog {
    Q_OBJECT
  public:
    explicit CRotatePF(QWidget* parent);

  private:
    void OnBrowse();
    void OnLoad();
    void OnPreview();
    void OnSave();
    QLineEdit* pfFile_;
    QLineEdit* angles_[3];
    QLineEdit* outFile_;
    PoleFigureView* before_;
    PoleFigureView* after_;
    QLabel* status_;
    orimath::Grid2<double> input_;
    orimath::Grid2<double> turned_;
    double res_ = 5;
    std::shared_ptr<PFFileInfo> info_;
};

// Random orientations drawn from an ODF (or uniformly) written as an
// orientation list, and the pole figure of such a sample.
class CRandomSample : public QDialog {
    Q_OBJECT
  public:
    explicit CRandomSample(QWidget* parent);
    const std::vector<std::array<double, 3>>& Sample() const { return sample_; }

  private:
    void OnBrowse();
    bool Draw();
    void OnWriteList();
    void OnPoleFigure();
    void OnSavePF();
    QLineEdit* odfFile_;
    QSpinBox* count_;
    CrystalLatticeBox* crystal_;
    QLineEdit* hkl_[3];
    QLineEdit* listFile_;
    QLineEdit* pfFile_;
    PoleFigureView* view_;
    QLabel* status_;
    std::vector<std::array<double, 3>> sample_;
    orimath::Grid2<double> pf_;
    int crystalOfSample_ = 0;
    std::array<double, 6> latticeOfSample_{1, 1, 1, 90, 90, 90};
};

// A pole figure on a sphere that the user turns with the mouse.
class CMy3DPolFigDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CMy3DPolFigDlg(QWidget* parent);
    // Loads a pole figure file; false (message shown) when it does not read.
    bool LoadFile(const QString& path);
    void SetView(double yaw, double pitch);

  private:
    class SphereView;
    QLineEdit* pfFile_;
    SphereView* view_;
    QLabel* status_;
};

} // namespace auxdialogs
