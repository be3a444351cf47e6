/*
 * Asks the user for file paths and for what to do with unsaved changes, blocking until the dialog
 * closes. The path functions each set up a dialog and pass it to Run, which returns one path or
 * nothing. Only the export goes on to change the path, from the filter left selected in the
 * dialog.
 */
#include "qt/file_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "exchange/export_format.h"

namespace discant {

namespace {

QStringList NameFilters() {
    return {QStringLiteral("Discant compositions (*.discant)"), QStringLiteral("All files (*)")};
}

// Each filter's extension is the one after its "*.".
QStringList ExportFilters() {
    return {QStringLiteral("PDF document (*.pdf)"),
            QStringLiteral("SVG drawing (*.svg)"),
            QStringLiteral("PNG image (*.png)"),
            QStringLiteral("MusicXML score (*.musicxml)"),
            QStringLiteral("Compressed MusicXML score (*.mxl)"),
            QStringLiteral("MIDI file (*.mid)")};
}

// For "PNG image (*.png)" the star is at 11 and the bracket at 16, so 16 - 11 - 2 = 3 characters
// from 13 on give "png". The filter must hold exactly one "*." pattern: several would come out as
// one string.
QString ExtensionOf(const QString& filter) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    return filter.mid(star + 2, filter.indexOf(QLatin1Char(')'), star) - star - 2);
}

// The dialog stays with the caller, which can still read its selected filter afterwards. The path
// is returned as UTF-8.
std::optional<std::string> Run(QFileDialog& dialog, const QStringList& filters = NameFilters()) {
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::optional<std::string> AskCompositionToOpen(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Open Composition"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts a single file that exists, so the first selection Run returns is the whole answer.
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

// No default suffix is set here, unlike for compositions: the right extension is known only once
// the user has settled on a filter, so it is added after Run returns.
std::optional<std::string> AskScoreToExport(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Export Score"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    std::optional<std::string> path = Run(dialog, ExportFilters());
    if (!path) return path;
    // A name without the extension of a format Discant writes takes that of the filter chosen.
    if (!ExportFormatOfPath(*path))
        *path += "." + ExtensionOf(dialog.selectedNameFilter()).toStdString();
    return path;
}

std::optional<std::string> AskMusicXmlToImport(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Import MusicXML"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, {QStringLiteral("MusicXML scores (*.musicxml *.xml *.mxl)"),
                        QStringLiteral("All files (*)")});
}

SaveAnswer AskToSaveChanges(QWidget* parent, std::string_view question) {
    // The length is passed along because a string_view need not end in a null character.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Discant"),
                    QString::fromUtf8(question.data(), qsizetype(question.size())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // Only the label changes; the button still answers with the Discard code that the switch below
    // tests.
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::Discard;
        // Whatever is neither Save nor Discard counts as Cancel, so an unexpected result never
        // discards changes.
        default:
            return SaveAnswer::Cancel;
    }
}

}  // namespace discant
