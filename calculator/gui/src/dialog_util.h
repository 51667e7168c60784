#pragma once
// Small helpers shared by the calculation dialogs.
#include <QString>

#include <functional>

#include "dataformats/file_layouts.h"

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quelta {

// Tells the user through the platform message sink (a message box in the
// program, a recorder in tests).
void Tell(const QString& text);

// The file dialog filter of a family, from the layout registry.
QString FileFilter(dataformats::FileFamily family);

// An edit and its browse button, named name + "Edit" / name + "Browse".
QLineEdit* NamedEdit(QWidget* parent, const QString& name, const QString& text = {});
QPushButton* BrowseButton(QWidget* parent, const QString& name);

// The foot of a calculation dialog, added to layout: "&Calculate" (the
// default button, named calculateButton) runs calculate, the closing button
// (rejectText, named rejectName) rejects the dialog and "&Help" (helpButton)
// opens helpFile.
void AddCalculateButtons(QDialog* dialog, QBoxLayout* layout, const QString& rejectText,
                         const QString& rejectName, const std::function<void()>& calculate,
                         const QString& helpFile);

// atoi / atof of an edit's text, as the dialogs read their numbers: leading
// numeric part, 0 when there is none.
int EditInt(const QLineEdit* edit);
double EditDouble(const QLineEdit* edit);

// "%.2f" of a stored value text, as the dialogs show lattice parameters.
QString TwoDecimals(const QString& text);

} // namespace quelta
