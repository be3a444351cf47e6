#include "qt/qt_preference_store.h"

#include <QCoreApplication>
#include <QVariant>

namespace discant {

namespace {

QString Key(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

StoredValue Number(double value) {
    return {StoredValue::Kind::Number, value};
}

}  // namespace

QtPreferenceStore::QtPreferenceStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                QCoreApplication::applicationName()) {}

QtPreferenceStore::QtPreferenceStore(const QString& iniFile)
    : settings_(iniFile, QSettings::IniFormat) {}

StoredValue QtPreferenceStore::Read(std::string_view key) const {
    const QVariant value = settings_.value(Key(key));
    if (!value.isValid()) return {};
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
            if (const qlonglong whole = text.toLongLong(&ok); ok)
                return Number(static_cast<double>(whole));
            if (const double real = text.toDouble(&ok); ok) return Number(real);
            return {StoredValue::Kind::OtherKind, 0};
        }
        default:
            return {StoredValue::Kind::OtherKind, 0};
    }
}

void QtPreferenceStore::Write(std::string_view key, std::int32_t value) {
    settings_.setValue(Key(key), value);
}

bool QtPreferenceStore::Synchronize() {
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

}  // namespace discant
