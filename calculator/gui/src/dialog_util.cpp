/*
 * Implements the helpers that the calculation dialogs share. Messages go to the platform message
 * sink, and file filters come from the data-format registry. The edit, browse-button and
 * button-box builders give each widget a fixed object name. The number readers parse with atoi and
 * atof, so malformed text gives its leading numeric part or 0 rather than an error.
 */
#include "dialog_util.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cstdlib>

#include "help_dialog.h"
#include "platform/message_sink.h"

namespace quelta {

void Tell(const QString& text) {
    platform::ShowMessage(text.toStdString());
}

QString FileFilter(dataformats::FileFamily family) {
    // Joins the registry's filter strings with ";;", the separator QFileDialog expects between
    // filters; an empty list gives an empty string.
    QStringList filters;
    for (const std::string& f : dataformats::FileDialogFilters(family))
        filters << QString::fromStdString(f);
    return filters.join(";;");
}

QLineEdit* NamedEdit(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name + "Edit");
    return edit;
}

void AddCalculateButtons(QDialog* dialog, QBoxLayout* layout, const QString& rejectText,
                         const QString& rejectName, const std::function<void()>& calculate,
                         const QString& helpFile) {
    // The button box orders the three buttons by role, following the platform style. calculate is
    // only connected to the button, so accepting or closing the dialog is left to it.
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* run = buttons->addButton("&Calculate", QDialogButtonBox::AcceptRole);
    run->setObjectName("calculateButton");
    run->setDefault(true);
    QPushButton* reject = buttons->addButton(rejectText, QDialogButtonBox::RejectRole);
    reject->setObjectName(rejectName);
    QPushButton* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("helpButton");
    layout->addWidget(buttons);
    QObject::connect(run, &QPushButton::clicked, dialog, calculate);
    QObject::connect(reject, &QPushButton::clicked, dialog, &QDialog::reject);
    // helpFile is captured by value, so the lambda keeps its own copy after the caller's string is
    // gone.
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [dialog, helpFile] { ShowHelp(dialog, helpFile); });
}

QPushButton* BrowseButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name + "Browse");
    // parent must not be null, because the icon comes from the parent's style.
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setToolTip("Browse");
    return button;
}

int EditInt(const QLineEdit* edit) {
    // Parses the UTF-8 bytes: "12abc" gives 12 and "abc" gives 0.
    return std::atoi(edit->text().toUtf8().constData());
}

double EditDouble(const QLineEdit* edit) {
    return std::atof(edit->text().toUtf8().constData());
}

QString TwoDecimals(const QString& text) {
    // Re-formats a stored text, so "3.6150" becomes "3.62" and non-numeric text becomes "0.00".
    return QString::asprintf("%.2f", std::atof(text.toUtf8().constData()));
}

} // namespace quelta
