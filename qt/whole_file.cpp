#include "qt/whole_file.h"

#include <optional>
#include <string>

#include <QFile>
#include <QSaveFile>

#include "storage/file_checks.h"

namespace discant {

bool WriteWholeFile(const QString& path, std::span<const std::uint8_t> bytes) {
    // The rename at commit would put a plain file in place of a device or a pipe, or of a link.
    const std::optional<std::string> target = WriteTarget(QFile::encodeName(path).toStdString());
    if (!target) return false;
    QSaveFile file(QFile::decodeName(target->c_str()));
    // Writing in place would be the one way to damage the old file; better to fail.
    file.setDirectWriteFallback(false);
    // Unbuffered, a write cut short (a full disk, a size limit) shows in what write() returns.
    // Buffered, the cut comes at commit, which then puts the partial file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace discant
