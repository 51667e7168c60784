#pragma once
// The two variants of "ODF Calculation Setup": pole figure files with their
// {hkl} on up to six tabs, and Siemens ".cor" measurements imported into
// pole figure files.
#include "odf_setup_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;

namespace quelta {

class OdfSetupDialog : public OdfSetupBase {
    Q_OBJECT

  public:
    explicit OdfSetupDialog(QWidget* parent = nullptr);

  protected:
    void StoreShownPoleFigure() override;

  private:
    void CountChanged(int index);
    void TabChanged(int index);
    void ShowSlot(int index);
    void BrowsePoleFigure();
    // Offers the figures of the file named in the file edit (one entry per
    // figure, enabled only when the file holds several) and selects
    // `selected` (0-based).
    void ListFigures(int selected);

    QComboBox* countCombo_;
    QTabBar* tabs_;
    QLineEdit* hklEdit_[3];
    QLineEdit* file_;
    QComboBox* figure_;
    int shown_ = 0;
};

class OdfSiemensDialog : public OdfSetupBase {
    Q_OBJECT

  public:
    explicit OdfSiemensDialog(QWidget* parent = nullptr);

    // Imports a ".cor" file as the browse button does after its file
    // dialog.
    void Import(const QString& corFile);

  protected:
    QString AdjustOutputName(const QString& name) const override;

  private:
    void BrowseCor();
    void ShowImported();

    QLineEdit* corFile_;
    QLabel* imported_;
};

// The Siemens variant's output name rule: the path is cut at a second "."
// of the file name, and a three-letter extension "tod" (any case) becomes
// "TODF".
QString AdjustSiemensODFName(const QString& path);

} // namespace quelta
