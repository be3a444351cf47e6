/*
 * Keeps number settings in an INI file through QSettings, or in memory when WriteTarget turns the
 * path down. The constructor makes that choice once: without a QSettings object, Read, Write and
 * Synchronize hand over to the in-memory store.
 */
#include "qt/qt_preference_store.h"

#include <cstdio>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QVariant>

#include "storage/file_checks.h"

namespace discant {

namespace {

QString Key(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

StoredValue Number(double value) {
    return {StoredValue::Kind::Number, value};
}

}  // namespace

// The file QSettings itself would choose for the user's INI settings of this application.
QtPreferenceStore::QtPreferenceStore()
    : QtPreferenceStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        '/' + QCoreApplication::organizationName() + '/' +
                        QCoreApplication::applicationName() + QStringLiteral(".ini")) {}

QtPreferenceStore::QtPreferenceStore(const QString& iniFile) {
    const std::string path = QFile::encodeName(iniFile).toStdString();
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) {
        std::fprintf(stderr,
                     "discant: %s is not a regular file; the settings last for this run only\n",
                     path.c_str());
        return;
    }
    settings_ =
        std::make_unique<QSettings>(QFile::decodeName(target->c_str()), QSettings::IniFormat);
}

StoredValue QtPreferenceStore::Read(std::string_view key) const {
    if (!settings_) return runOnly_.Read(key);
    const QVariant value = settings_->value(Key(key));
    if (!value.isValid()) return {};
    // A value written in this run can come back as the Int that Write stored, while one loaded
    // from the file comes back as text, so both forms are handled.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return Number(value.toDouble());
        case QMetaType::QString: {
            // An INI file keeps every value as text: a number is a text that reads as one whole.
            const QString text = value.toString().trimmed();
            bool ok = false;
            // Whole numbers are tried first: "12" ends here as 12.0, "0.5" fails here and is read
            // as a real below, and "abc" fails both.
            if (const qlonglong whole = text.toLongLong(&ok); ok)
                return Number(static_cast<double>(whole));
            if (const double real = text.toDouble(&ok); ok) return Number(real);
            return {StoredValue::Kind::OtherKind, 0};
        }
        // Such as text with bare commas, which QSettings reads from an INI file as a list of
        // strings.
        default:
            return {StoredValue::Kind::OtherKind, 0};
    }
}

void QtPreferenceStore::Write(std::string_view key, std::int32_t value) {
    if (!settings_) return runOnly_.Write(key, value);
    settings_->setValue(Key(key), value);
}

bool QtPreferenceStore::Synchronize() {
    if (!settings_) return runOnly_.Synchronize();
    // The status is asked after sync, so that it covers errors met while the file is written.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace discant
