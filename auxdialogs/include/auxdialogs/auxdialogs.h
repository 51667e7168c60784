#pragma once
// The tool dialogs of the Tools menus. Each Open* function creates the
// modeless dialog with the main frame as parent, shows it and returns it;
// the dialog deletes itself when closed.
class QDialog;
class QWidget;

namespace auxdialogs {

// "Volume Fraction (Ideal Orientations and Fibers)" (COriVolFraction).
QDialog* OpenVolumeFractionTool(QWidget* parent);
// "Volume Fraction (Arbitrary Orientations)" (CFastVF).
QDialog* OpenFastVolumeFractionTool(QWidget* parent);
// "Calculate Mis-Orientation between two grains" (CMisOriAxis).
QDialog* OpenMisorientationTool(QWidget* parent);
// "Miller <--> Euler" (CMillerEuler).
QDialog* OpenMillerEulerTool(QWidget* parent);
// "Calculate Symmetrical Orientations" (CSymOri).
QDialog* OpenSymmetricOrientationsTool(QWidget* parent);
// "Rotate Pole Figure" (CRotatePF).
QDialog* OpenRotatePoleFigureTool(QWidget* parent);
// "Generate Random ODF/PF File" (CRandomSample).
QDialog* OpenRandomSampleTool(QWidget* parent);
// "3D Pole Figure" (CMy3DPolFigDlg).
QDialog* Open3DPoleFigureTool(QWidget* parent);

} // namespace auxdialogs
