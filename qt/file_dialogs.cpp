#include "qt/file_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace discant {

namespace {

QStringList NameFilters() {
    return {QStringLiteral("Discant compositions (*.discant)"), QStringLiteral("All files (*)")};
}

std::optional<std::string> Run(QFileDialog& dialog) {
    dialog.setNameFilters(NameFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::optional<std::string> AskCompositionToOpen(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Open Composition"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

std::optional<std::string> AskCompositionToSave(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Save Composition"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without one, so the file shows under the compositions filter.
    dialog.setDefaultSuffix(QStringLiteral("discant"));
    return Run(dialog);
}

SaveAnswer AskToSaveChanges(QWidget* parent, std::string_view question) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Discant"),
                    QString::fromUtf8(question.data(), qsizetype(question.size())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;
    }
}

}  // namespace discant
